#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/SearchIndex.h"
#include "catalogue/SkippedFile.h"
#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "support/OrderedDictionary.h"
#include "support/Tuple.h"

namespace verbarium {

class AppTranslations;

// The registry of imported catalogues, in import order, and the entry point of both searches.
class TranslatedApps {
  public:
    TranslatedApps();

    // Imports item: the bundle itself; else the bundles directly inside the folder; else the
    // nearest bundle enclosing it. An error while loading a bundle ends the call (bundles
    // registered before it stay registered) and travels to the caller. A null item raises
    // NilObjectException. With Tolerant, each bundle is loaded tolerantly (AppTranslations): a file
    // that cannot be read is skipped, and LastSkipped lists it afterwards.
    void AddDir(const std::shared_ptr<FileItem>& item);

    // The files the last AddDir went past, bundle by bundle in import order (also those of a
    // bundle that was not registered because its name was already taken). Emptied when AddDir
    // starts; always empty without Tolerant.
    const std::vector<SkippedFile>& LastSkipped() const { return mLastSkipped; }

    // The strings of language lang whose key or value contains text, catalogue by catalogue.
    std::vector<Tuple> Find(const std::string& lang, const std::string& text) const;
    // Makes ready, now, what the first term search in language lang and the first translations
    // lookups would otherwise prepare on the spot: a folded copy of that language's strings and of
    // the keys of every language that passes the filters. A front end does it after an import
    // and after a change of languages, while it shows progress, so that typing and selecting never
    // wait for it.
    void PrepareSearch(const std::string& lang) const;
    // The strings of every language that passes the filters, in the row's context (element 1),
    // whose key contains the row's key (element 2).
    std::vector<Tuple> GetTranslations(const Tuple& row) const;

    // When set, the codes held as keys take part in no search.
    std::shared_ptr<Dictionary> IgnoredLangs;
    // When set, only the codes held as keys take part in searches.
    std::shared_ptr<Dictionary> OnlyLangs;
    // Whether the two filters above let language code take part in searches.
    bool TakesPart(const Value& code) const;
    // The code that a bundle's base-language folder stands for, read when a bundle is loaded.
    std::string BaseLang = "en";
    // Read when a bundle is loaded: import in the tolerant mode (AddDir). Off by default.
    bool Tolerant = false;

    // Called before each bundle is loaded, with the bundle and, for a folder of bundles, its
    // position (1-based) among the bundles found there and their number. Lets a front end show
    // progress.
    std::function<void(const FileItem& bundle, int index, int count)> Progress;
    // Called often while a bundle loads (after each of its language folders), so that a front end
    // can keep its window painted however large one bundle is.
    std::function<void()> Working;

    // The imported catalogues, in import order.
    std::int64_t Count() const;
    std::shared_ptr<AppTranslations> App(std::int64_t index) const;

  private:
    void ScanDir(const std::shared_ptr<FileItem>& item);
    void ScanApp(const std::shared_ptr<FileItem>& bundle);
    std::vector<SearchIndex::Source> searchSources(const std::string& lang) const;
    SearchIndex& searchIndex(const std::string& lang) const;

    std::shared_ptr<OrderedDictionary> perApp;
    std::vector<SkippedFile> mLastSkipped;
    // The folded text of the languages searched so far, by folded language code.
    mutable std::vector<std::pair<std::string, SearchIndex>> mSearchIndexes;
};

}  // namespace verbarium
