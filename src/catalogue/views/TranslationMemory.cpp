#include "catalogue/views/TranslationMemory.h"

#include <mutex>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/model/FoundStrings.h"
#include "catalogue/model/Translations.h"
#include "platform/Text.h"

namespace verbarium {

namespace {

std::string_view textOrKey(const WordingIndex::Source& source, std::size_t entry) {
    const TextTable& table = *source.table->perKey;
    return TranslationMemory::SourceText(table.ValueAt(entry), table.KeyAt(entry));
}

// Whether sources are the tables an index was made from, unchanged since.
bool sameTables(const std::vector<WordingIndex::Source>& sources, const WordingIndex& index) {
    const std::vector<WordingIndex::Source>& indexed = index.Sources();
    if (sources.size() != indexed.size() || !index.Current())
        return false;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].table != indexed[i].table ||
            !Text::Equals(sources[i].app.StringValue(), indexed[i].app.StringValue()) ||
            !Text::Equals(sources[i].code.StringValue(), indexed[i].code.StringValue()))
            return false;
    }
    return true;
}

}  // namespace

TranslationMemory::TranslationMemory(std::shared_ptr<const CatalogueSnapshot> snapshot,
                                     std::string searchCode, const TranslationMemory* earlier)
    : mSnapshot(std::move(snapshot)), mSearchCode(std::move(searchCode)) {
    std::vector<WordingIndex::Source> sources = mSnapshot->SearchSources(mSearchCode);
    if (earlier && earlier->mSearchCode == mSearchCode &&
        sameTables(sources, *earlier->mWordings)) {
        mWordings = earlier->mWordings;
        mFuzzy = earlier->mFuzzy;
        return;
    }
    auto wordings = std::make_shared<WordingIndex>();
    wordings->Build(std::move(sources), textOrKey);
    auto fuzzy = std::make_shared<FuzzyIndex>();
    fuzzy->Build(wordings);
    mWordings = std::move(wordings);
    mFuzzy = std::move(fuzzy);
}

std::string_view TranslationMemory::SourceText(std::string_view value, std::string_view key) {
    for (const char c : value) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return value;
    }
    if (const std::size_t eot = key.find('\x04'); eot != std::string_view::npos)
        key = key.substr(eot + 1);
    return key;
}

std::shared_ptr<const TranslationMemory> TranslationMemory::Of(
    const std::shared_ptr<const CatalogueSnapshot>& snapshot, const std::string& searchCode) {
    // A window asks for one snapshot and language at a time, a newer one after each import: the
    // newest memory of each language is kept (of a few languages at most), so that a catalogue
    // removed since is not held on to by an older one.
    constexpr std::size_t kKept = 3;
    static std::mutex mutex;
    static std::vector<std::shared_ptr<const TranslationMemory>> kept;
    const std::lock_guard lock(mutex);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i]->mSnapshot == snapshot && kept[i]->mSearchCode == searchCode) {
            auto found = kept[i];
            kept.erase(kept.begin() + static_cast<long>(i));
            kept.push_back(found);
            return found;
        }
    }
    const TranslationMemory* earlier = nullptr;
    for (auto it = kept.rbegin(); it != kept.rend() && !earlier; ++it) {
        if ((*it)->mSearchCode == searchCode)
            earlier = it->get();
    }
    auto made = std::make_shared<const TranslationMemory>(snapshot, searchCode, earlier);
    std::erase_if(kept, [&](const auto& m) { return m->mSearchCode == searchCode; });
    kept.push_back(made);
    if (kept.size() > kKept)
        kept.erase(kept.begin());
    return made;
}

FoundStrings TranslationMemory::entriesOf(std::size_t wording) const {
    // The entries as a search would have found them, so that each row names its context and key
    // as a lookup takes them (a gettext message's msgctxt apart from its msgid).
    FoundStrings found;
    found.Keep(mSnapshot);
    const std::uint32_t first = found.AddSources(mWordings->SharedSources());
    for (const FoundStrings::Ref& ref : mWordings->Entries(wording))
        found.Add(first + ref.source, ref.entry);
    return found;
}

std::vector<Tuple> TranslationMemory::rowsOf(std::size_t wording) const {
    const FoundStrings found = entriesOf(wording);
    std::vector<Tuple> rows;
    for (std::size_t i = 0; i < found.Count(); ++i) {
        std::vector<Tuple> own = mSnapshot->GetOwnTranslations(found.Row(i));
        rows.insert(rows.end(), std::make_move_iterator(own.begin()),
                    std::make_move_iterator(own.end()));
    }
    return rows;
}

std::vector<TranslationVariant> TranslationMemory::translationsOf(std::size_t wording) const {
    return GroupTranslations(rowsOf(wording), mSearchCode);
}

std::vector<TranslationVariant> TranslationMemory::Exact(std::string_view text) const {
    const std::int64_t w = mWordings->FindText(text);
    if (w < 0)
        return {};
    return translationsOf(static_cast<std::size_t>(w));
}

std::vector<Tuple> TranslationMemory::ExactRows(std::string_view text) const {
    const std::int64_t w = mWordings->FindText(text);
    if (w < 0)
        return {};
    return rowsOf(static_cast<std::size_t>(w));
}

std::vector<TranslationMemory::Match> TranslationMemory::Similar(std::string_view text,
                                                                 int minScore,
                                                                 std::size_t limit) const {
    std::vector<Match> matches;
    for (const FuzzyMatch& m : mFuzzy->Find(text, minScore, limit)) {
        const std::vector<FoundStrings::Ref> entries = mWordings->Entries(m.wording);
        matches.push_back({m.score,
                           entries.empty() ? mWordings->Wording(m.wording)
                                           : std::string(mWordings->TextOfEntry(entries.front())),
                           translationsOf(m.wording)});
    }
    return matches;
}

std::vector<TranslationMemory::FoundMatch> TranslationMemory::SimilarEntries(
    std::string_view text, int minScore, std::size_t limit) const {
    std::vector<FoundMatch> matches;
    for (const FuzzyMatch& m : mFuzzy->Find(text, minScore, limit))
        matches.push_back({m.score, entriesOf(m.wording)});
    return matches;
}

std::size_t TranslationMemory::MemoryUse() const {
    return mWordings->MemoryUse() + mFuzzy->MemoryUse();
}

}  // namespace verbarium
