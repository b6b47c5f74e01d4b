#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/search/FuzzyIndex.h"
#include "catalogue/search/WordingIndex.h"
#include "catalogue/views/TranslationVariants.h"

namespace verbarium {

class CatalogueSnapshot;

// "How is this text translated?" over a catalogue: every entry of the search language whose text
// is the same wording (SourceWording), under whatever key and in whatever application, and the
// translations each one's own application gives it in the target languages, grouped per language
// (GroupTranslations: each wording once, the most used first, with its applications). Fuzzy
// matches add the search language's wordings most like the text, each with its score and its
// translations.
//
// The indexes are made once, when the memory is made, of the catalogue as the snapshot holds it;
// the memory holds the snapshot.
//
// Threads: the const calls write nothing and may run on several threads at once.
class TranslationMemory {
  public:
    // A wording like the text asked for, with its translations.
    struct Match {
        int Score;
        // The source text of the wording's first entry, as written there.
        std::string Source;
        std::vector<TranslationVariant> Translations;
    };

    // Indexes the source texts of searchCode (the values of its tables) in snapshot.
    TranslationMemory(std::shared_ptr<const CatalogueSnapshot> snapshot, std::string searchCode);

    // The translations of every entry whose source text is text's wording; none when no entry has
    // it. The search language comes first, with the source texts as written.
    std::vector<TranslationVariant> Exact(std::string_view text) const;
    // The wordings scoring at least minScore against text, best first (FuzzyOrder), at most limit,
    // each with its translations.
    std::vector<Match> Similar(std::string_view text, int minScore = FuzzyIndex::kDefaultMinScore,
                               std::size_t limit = FuzzyIndex::kDefaultLimit) const;

    const WordingIndex& Wordings() const { return *mWordings; }

  private:
    std::vector<TranslationVariant> translationsOf(std::size_t wording) const;

    std::shared_ptr<const CatalogueSnapshot> mSnapshot;
    std::string mSearchCode;
    std::shared_ptr<WordingIndex> mWordings;
    FuzzyIndex mFuzzy;
};

}  // namespace verbarium
