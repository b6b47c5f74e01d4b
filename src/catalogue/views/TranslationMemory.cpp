#include "catalogue/views/TranslationMemory.h"

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/model/FoundStrings.h"

namespace verbarium {

TranslationMemory::TranslationMemory(std::shared_ptr<const CatalogueSnapshot> snapshot,
                                     std::string searchCode)
    : mSnapshot(std::move(snapshot)),
      mSearchCode(std::move(searchCode)),
      mWordings(std::make_shared<WordingIndex>()) {
    mWordings->Build(mSnapshot->SearchSources(mSearchCode));
    mFuzzy.Build(mWordings);
}

std::vector<TranslationVariant> TranslationMemory::translationsOf(std::size_t wording) const {
    // The entries as a search would have found them, so that each row names its context and key
    // as a lookup takes them (a gettext message's msgctxt apart from its msgid).
    FoundStrings found;
    const std::uint32_t first = found.AddSources(mWordings->SharedSources());
    for (const FoundStrings::Ref& ref : mWordings->Entries(wording))
        found.Add(first + ref.source, ref.entry);
    std::vector<Tuple> rows;
    for (std::size_t i = 0; i < found.Count(); ++i) {
        std::vector<Tuple> own = mSnapshot->GetOwnTranslations(found.Row(i));
        rows.insert(rows.end(), std::make_move_iterator(own.begin()),
                    std::make_move_iterator(own.end()));
    }
    return GroupTranslations(rows, mSearchCode);
}

std::vector<TranslationVariant> TranslationMemory::Exact(std::string_view text) const {
    const std::int64_t w = mWordings->FindText(text);
    if (w < 0)
        return {};
    return translationsOf(static_cast<std::size_t>(w));
}

std::vector<TranslationMemory::Match> TranslationMemory::Similar(std::string_view text,
                                                                 int minScore,
                                                                 std::size_t limit) const {
    std::vector<Match> matches;
    for (const FuzzyMatch& m : mFuzzy.Find(text, minScore, limit)) {
        const std::vector<FoundStrings::Ref> entries = mWordings->Entries(m.wording);
        matches.push_back({m.score,
                           entries.empty() ? mWordings->Wording(m.wording)
                                           : std::string(mWordings->TextOfEntry(entries.front())),
                           translationsOf(m.wording)});
    }
    return matches;
}

}  // namespace verbarium
