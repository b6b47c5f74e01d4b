#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/language/LanguageFilter.h"
#include "catalogue/model/FoundStrings.h"
#include "catalogue/search/GrowingSearchCopies.h"
#include "catalogue/search/SearchIndex.h"
#include "catalogue/search/SearchOptions.h"
#include "platform/Dictionary.h"
#include "support/OrderedDictionary.h"
#include "support/Tuple.h"

namespace verbarium {

class AppTranslations;

// The catalogue as one import, language load or search preparation left it: the catalogues in
// import order, the language filters, and the copies prepared for term searches. A snapshot is made
// whole by the registry (TranslatedApps) and then published; from then on nothing in it is written
// again, not its lists, not its catalogues, not their tables. A change makes new parts (or copies
// of the parts it changes) and publishes the next snapshot.
//
// Threads: every call is const and writes nothing, so any number of threads may search, look up
// and list one snapshot at once, for as long as they hold it, beside the registry's work on the
// next one. What a search returns (FoundStrings) refers into the snapshot's tables and keeps them
// alive. The things made on a published snapshot are a table's key index
// (Translations::PrepareKeySearch), the folded copy of its keys that the first search of keys
// alone makes, and the pieces of copies that searches of a language without a prepared copy make
// (GrowingSearchCopies), each made aside under a lock and seen only once whole.
class CatalogueSnapshot : public std::enable_shared_from_this<CatalogueSnapshot> {
  public:
    // A copy of the strings of one language prepared for term searches in one form.
    struct PreparedSearch {
        std::string name;
        SearchIndex index;
    };
    struct Parts {
        // name -> AppTranslations, in import order.
        std::shared_ptr<const OrderedDictionary> apps;
        std::shared_ptr<const Dictionary> ignoredLangs;
        std::shared_ptr<const Dictionary> onlyLangs;
        std::vector<std::shared_ptr<const PreparedSearch>> prepared;
        // Where a search of a language that has no prepared copy keeps the copy it makes, in
        // pieces that the searches of the next snapshots take up (the registry hands one to every
        // snapshot it publishes until it prepares the search again); null: a copy for each search.
        std::shared_ptr<GrowingSearchCopies> growing;
        // The catalogue cache's folder, where what is made of the snapshot may be kept too;
        // empty when the catalogues are not cached.
        std::filesystem::path cacheFolder;
    };

    CatalogueSnapshot();
    explicit CatalogueSnapshot(Parts parts);

    // The strings of language lang whose key or value contains text, catalogue by catalogue, as
    // (language, context, key, value, application, file, note) tuples. The language searched takes
    // part whatever the filters say.
    std::vector<Tuple> Find(const std::string& lang, const std::string& text) const;
    // The same, matching as options say (TermMatcher). Without a language (lang empty) every
    // language takes part and only keys are searched, for the term anywhere. An invalid regular
    // expression, or one that runs into its limits, raises CustomException.
    std::vector<Tuple> Find(const std::string& lang, const std::string& text,
                            const SearchOptions& options) const;
    // The same results in the same order, as references into the tables (FoundStrings::Row gives
    // result i as Find's tuple). When *stop (if given) turns true the search ends early, within a
    // few thousand entries, and the results say so (FoundStrings::Stopped).
    FoundStrings FindFound(const std::string& lang, const std::string& text,
                           const SearchOptions& options = {},
                           const std::atomic<bool>* stop = nullptr) const;
    // The row's string in every language that passes the filters and in the row's own language
    // (element 0), from every catalogue: the entries of the row's context (element 1) whose key is
    // the row's key (element 2), spelt exactly so (a key that differs in letter case is another
    // string). A row of a gettext catalogue (its file, element 5, says so) is the message of that
    // msgctxt (none when empty) and msgid; a row without a file finds both the entries of a
    // table of that name and the gettext messages of that msgctxt. similar: every key that
    // contains the row's key instead, letter case ignored ("Open" also brings "Open Recent" and
    // "Reopen"; a gettext msgid in any msgctxt).
    std::vector<Tuple> GetTranslations(const Tuple& row, bool similar = false) const;
    // The row's string in the row's own application only (element 4 names it): what an export
    // pairs with the row as its translations, found without visiting every catalogue.
    std::vector<Tuple> GetOwnTranslations(const Tuple& row) const;

    // Whether the filters let language code take part in searches.
    bool TakesPart(const Value& code) const;
    // The filters, with always (when not empty) taking part whatever the list of languages says.
    LanguageFilter Filter(std::string_view always = {}) const;

    // Every language code the catalogues file tables under, each once (letter case ignored), in
    // ascending order.
    std::vector<std::string> Languages() const;
    // Whether some catalogue still has files of a language waiting.
    bool HasPendingLanguages() const;

    // The catalogues, in import order.
    std::int64_t Count() const;
    std::shared_ptr<const AppTranslations> App(std::int64_t index) const;

    // The tables a term search in language lang visits, in order, as results name them.
    std::vector<SearchIndex::Source> SearchSources(const std::string& lang) const;
    // The name of the copy of language lang in the given form.
    static std::string IndexName(const std::string& lang, bool fold, bool normalise);
    // The copy so named, when this snapshot holds one; else null.
    const SearchIndex* Prepared(const std::string& name) const;
    const Parts& Held() const { return mParts; }

  private:
    Parts mParts;
};

}  // namespace verbarium
