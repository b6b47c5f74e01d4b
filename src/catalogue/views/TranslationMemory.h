#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/search/FuzzyIndex.h"
#include "catalogue/search/WordingIndex.h"
#include "catalogue/views/AppFilter.h"
#include "catalogue/views/TranslationVariants.h"
#include "support/Tuple.h"

namespace verbarium {

class CatalogueSnapshot;

// "How is this text translated?" over a catalogue: every entry of the search language whose text
// is the same wording (SourceWording), under whatever key and in whatever application, and the
// translations each one's own application gives it in the target languages, grouped per language
// (GroupTranslations: each wording once, the most used first, with its applications). Fuzzy
// matches add the search language's wordings most like the text, each with its score and its
// translations.
//
// An entry's wording is that of its text, or of its key where its text is empty (a string the
// files give no source-language text for is known by its key). A table that a catalogue has in
// no source-language form at all (a strings file keyed by its English text and shipped only in
// translation, a compiled interface without its base language) is indexed by its keys, from the
// language holding the most of them.
//
// The indexes are made once, when the memory is made, of the catalogue as the snapshot holds it;
// the memory holds the snapshot. Made from an earlier memory whose tables have not changed, it
// shares that one's indexes instead of making them again. Where the catalogues are cached, the
// indexes are kept beside them (MemoryIndexFile) and read from there by the next memory of the
// same tables, in this run or the next.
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
    // A wording like the text asked for, with the entries having it (as a search would have found
    // them).
    struct FoundMatch {
        int Score;
        FoundStrings Entries;
    };

    // Indexes the source texts of searchCode (the values of its tables) in snapshot; takes the
    // indexes of earlier when they stand for the same tables, unchanged.
    TranslationMemory(std::shared_ptr<const CatalogueSnapshot> snapshot, std::string searchCode,
                      const TranslationMemory* earlier = nullptr);

    // The memory of snapshot's searchCode, made at the first call for them and kept for the next
    // ones (the newest of each language asked for is kept, of three languages at most; a memory
    // for a newer snapshot of unchanged tables shares the indexes of the one before). Any thread.
    static std::shared_ptr<const TranslationMemory> Of(
        const std::shared_ptr<const CatalogueSnapshot>& snapshot, const std::string& searchCode);

    // The source text an entry is indexed under: its value, or where that is blank its key (a
    // gettext key without its msgctxt).
    static std::string_view SourceText(std::string_view value, std::string_view key);
    // Whether text says nothing: empty, or only spaces, tabs and line ends.
    static bool Blank(std::string_view text);

    // The translations of every entry whose source text is text's wording; none when no entry has
    // it. The search language comes first, with the source texts as written.
    std::vector<TranslationVariant> Exact(std::string_view text) const;
    // The same, one row per entry and language, as (language, context, key, value, application,
    // file, note) tuples, in the order of the catalogues.
    std::vector<Tuple> ExactRows(std::string_view text) const;
    // The wordings scoring at least minScore against text, best first (FuzzyOrder), at most limit,
    // each with its translations. With a filter, only the applications it shows count: a wording
    // only they have is left out, and its translations are theirs alone. othersOnly: the text's
    // own wording is not given (nor its translations gathered, which Exact gives), though it still
    // counts against limit as one of the wordings found.
    std::vector<Match> Similar(std::string_view text, int minScore = FuzzyIndex::kDefaultMinScore,
                               std::size_t limit = FuzzyIndex::kDefaultLimit,
                               const AppFilter& filter = {}, bool othersOnly = false) const;
    // The same wordings, each with its entries (those the filter shows).
    std::vector<FoundMatch> SimilarEntries(std::string_view text,
                                           int minScore = FuzzyIndex::kDefaultMinScore,
                                           std::size_t limit = FuzzyIndex::kDefaultLimit,
                                           const AppFilter& filter = {}) const;

    const WordingIndex& Wordings() const { return *mWordings; }
    const std::string& SearchCode() const { return mSearchCode; }
    const std::shared_ptr<const CatalogueSnapshot>& Snapshot() const { return mSnapshot; }
    // The memory of both indexes.
    std::size_t MemoryUse() const;

  private:
    FoundStrings entriesOf(std::size_t wording) const;
    // The wordings like text; with a filter, enough more of them that limit are likely left once
    // the filter has taken those of hidden applications out.
    std::vector<FuzzyMatch> alike(std::string_view text, int minScore, std::size_t limit,
                                  const AppFilter& filter) const;
    std::vector<Tuple> rowsOf(std::size_t wording) const;
    std::vector<TranslationVariant> translationsOf(std::size_t wording) const;

    std::shared_ptr<const CatalogueSnapshot> mSnapshot;
    std::string mSearchCode;
    std::shared_ptr<const WordingIndex> mWordings;
    std::shared_ptr<const FuzzyIndex> mFuzzy;
};

}  // namespace verbarium
