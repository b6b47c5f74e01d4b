#include "catalogue/views/TranslationMemory.h"

#include <map>
#include <mutex>
#include <set>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/FoundStrings.h"
#include "catalogue/model/Translations.h"
#include "catalogue/views/MemoryIndexFile.h"
#include "platform/Text.h"

namespace verbarium {

namespace {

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

// The tables of the search language, then, for each table of a catalogue that has none in the
// search language (nor a region's), the one of its languages with the most entries, whose keys
// stand for the source texts the files do not give (a strings file keyed by its English text and
// shipped only in translation, a compiled interface without its base language). keysOnly is set
// for each source: true for those read by their keys.
std::vector<WordingIndex::Source> sourcesOf(const CatalogueSnapshot& snapshot,
                                            const std::string& searchCode,
                                            std::vector<bool>& keysOnly) {
    std::vector<WordingIndex::Source> sources = snapshot.SearchSources(searchCode);
    keysOnly.assign(sources.size(), false);
    std::set<std::pair<std::string, std::string>> indexed;  // application, table
    for (const WordingIndex::Source& s : sources)
        indexed.emplace(s.app.StringValue(), s.context.StringValue());
    const LanguageFilter filter = snapshot.Filter();
    for (std::int64_t a = 0; a < snapshot.Count(); ++a) {
        const std::shared_ptr<const AppTranslations> app = snapshot.App(a);
        const Dictionary& langs = *app->perLang;
        const std::string appName = app->AppNameValue.StringValue();
        // Per table name not indexed yet, the largest table of a language taking part.
        std::map<std::string, WordingIndex::Source> largest;
        for (std::size_t i = 0; i < langs.Count(); ++i) {
            const Dictionary* tables = langs.ValueAt(i).PeekDictionary();
            if (!tables || !filter.TakesPart(langs.KeyAt(i), langs))
                continue;
            for (std::size_t j = 0; j < tables->Count(); ++j) {
                const Value& x = tables->KeyAt(j);
                std::string name = x.StringValue();
                if (indexed.count({appName, name}))
                    continue;
                auto table = tables->ValueAt(j).ObjectAs<Translations>();
                if (!table || !table->perKey)
                    continue;
                const auto at = largest.find(name);
                if (at == largest.end() ||
                    table->perKey->Count() > at->second.table->perKey->Count())
                    largest[name] = {langs.KeyAt(i), x.IsString() ? x : Value(std::move(name)),
                                     std::move(table), app->AppNameValue};
            }
        }
        for (auto& [name, source] : largest) {
            sources.push_back(std::move(source));
            keysOnly.push_back(true);
        }
    }
    return sources;
}

}  // namespace

TranslationMemory::TranslationMemory(std::shared_ptr<const CatalogueSnapshot> snapshot,
                                     std::string searchCode, const TranslationMemory* earlier)
    : mSnapshot(std::move(snapshot)), mSearchCode(std::move(searchCode)) {
    std::vector<bool> keysOnly;
    std::vector<WordingIndex::Source> sources = sourcesOf(*mSnapshot, mSearchCode, keysOnly);
    if (earlier && earlier->mSearchCode == mSearchCode &&
        sameTables(sources, *earlier->mWordings)) {
        mWordings = earlier->mWordings;
        mFuzzy = earlier->mFuzzy;
        return;
    }
    // A source read by its keys has its key as its text; the others their text, or their key
    // where that is blank.
    std::set<const Translations*> byKey;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        if (keysOnly[s])
            byKey.insert(sources[s].table.get());
    }
    WordingIndex::TextOf textOf = [byKey = std::move(byKey)](const WordingIndex::Source& source,
                                                             std::size_t entry) {
        const TextTable& table = *source.table->perKey;
        if (byKey.count(source.table.get()))
            return SourceText({}, table.KeyAt(entry));
        return SourceText(table.ValueAt(entry), table.KeyAt(entry));
    };

    // The indexes made of these tables before, kept with the catalogue cache.
    const std::filesystem::path& folder = mSnapshot->Held().cacheFolder;
    const std::filesystem::path file =
        folder.empty() ? std::filesystem::path() : MemoryIndexFile::FileFor(folder, mSearchCode);
    const std::uint64_t fingerprint =
        file.empty() ? 0 : MemoryIndexFile::Fingerprint(sources, keysOnly);
    if (!file.empty()) {
        if (auto kept = MemoryIndexFile::Read(file, fingerprint)) {
            auto wordings = std::make_shared<WordingIndex>();
            auto fuzzy = std::make_shared<FuzzyIndex>();
            if (wordings->Adopt(sources, textOf, std::move(kept->Wordings)) &&
                fuzzy->Adopt(wordings, std::move(kept->Fuzzy))) {
                mWordings = std::move(wordings);
                mFuzzy = std::move(fuzzy);
                return;
            }
        }
    }

    auto wordings = std::make_shared<WordingIndex>();
    wordings->Build(std::move(sources), std::move(textOf));
    auto fuzzy = std::make_shared<FuzzyIndex>();
    fuzzy->Build(wordings);
    if (!file.empty())
        MemoryIndexFile::Write(file, fingerprint, *wordings, *fuzzy);
    mWordings = std::move(wordings);
    mFuzzy = std::move(fuzzy);
}

bool TranslationMemory::Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string_view TranslationMemory::SourceText(std::string_view value, std::string_view key) {
    if (!Blank(value))
        return value;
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

std::vector<FuzzyMatch> TranslationMemory::alike(std::string_view text, int minScore,
                                                 std::size_t limit, const AppFilter& filter) const {
    constexpr std::size_t kMoreWhenFiltered = 5;
    return mFuzzy->Find(text, minScore, filter.Empty() ? limit : limit * kMoreWhenFiltered);
}

std::vector<TranslationMemory::Match> TranslationMemory::Similar(std::string_view text,
                                                                 int minScore, std::size_t limit,
                                                                 const AppFilter& filter,
                                                                 bool othersOnly) const {
    std::vector<Match> matches;
    const std::int64_t own = othersOnly ? mWordings->FindText(text) : -1;
    std::size_t ownFound = 0;
    for (const FuzzyMatch& m : alike(text, minScore, limit, filter)) {
        if (matches.size() + ownFound == limit)
            break;
        if (static_cast<std::int64_t>(m.wording) == own) {
            // It takes its place as it would if given: where the filter shows one of its entries.
            for (const FoundStrings::Ref& ref : mWordings->Entries(m.wording)) {
                if (filter.Shows(mWordings->Sources()[ref.source].app.StringValue())) {
                    ownFound = 1;
                    break;
                }
            }
            continue;
        }
        std::vector<Tuple> rows = rowsOf(m.wording);
        filter.Apply(rows);
        if (rows.empty())
            continue;
        // The wording as the first application shown writes it.
        std::string source = mWordings->Wording(m.wording);
        for (const FoundStrings::Ref& ref : mWordings->Entries(m.wording)) {
            if (filter.Shows(mWordings->Sources()[ref.source].app.StringValue())) {
                source = std::string(mWordings->TextOfEntry(ref));
                break;
            }
        }
        matches.push_back({m.score, std::move(source), GroupTranslations(rows, mSearchCode)});
    }
    return matches;
}

std::vector<TranslationMemory::FoundMatch> TranslationMemory::SimilarEntries(
    std::string_view text, int minScore, std::size_t limit, const AppFilter& filter) const {
    std::vector<FoundMatch> matches;
    for (const FuzzyMatch& m : alike(text, minScore, limit, filter)) {
        if (matches.size() == limit)
            break;
        FoundStrings entries = entriesOf(m.wording);
        if (!filter.Empty()) {
            std::size_t hidden = 0;
            entries = filter.Filtered(entries, hidden);
            entries.Keep(mSnapshot);
            if (entries.Empty())
                continue;
        }
        matches.push_back({m.score, std::move(entries)});
    }
    return matches;
}

std::size_t TranslationMemory::MemoryUse() const {
    return mWordings->MemoryUse() + mFuzzy->MemoryUse();
}

}  // namespace verbarium
