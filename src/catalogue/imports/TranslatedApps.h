#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/language/LanguageFilter.h"
#include "catalogue/model/FoundStrings.h"
#include "catalogue/model/ImportFailure.h"
#include "catalogue/model/SkippedFile.h"
#include "catalogue/search/SearchOptions.h"
#include "catalogue/sources/SourceTree.h"
#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "platform/Mutex.h"
#include "support/OrderedDictionary.h"
#include "support/Tuple.h"

namespace verbarium {

class AppTranslations;
class CatalogueCache;

// The registry of imported catalogues, in import order: the one writer of the catalogue, which it
// publishes as immutable snapshots (CatalogueSnapshot) for every reader.
//
// Threads: the registry belongs to one thread at a time (its owner: a front end's worker, the
// CLI's main thread). Every call and public member is for that thread only, except Published,
// which any thread may call: it hands out the last snapshot published, which stays whole and
// unchanged for as long as it is held, whatever the registry does meanwhile. The registry writes
// only what no published snapshot holds: new catalogues and tables, and copies of those it changes
// (AppTranslations::CopyForChange). It publishes at the end of every call that changes the
// catalogue (AddDir, Register, LoadLanguages, PrepareSearch) and, when a filter or the catalogue
// changed since, whenever its owner asks for the catalogue as it stands (Snapshot, and the
// searches below, which answer from Snapshot), so that a reader run between two bundles of an
// import answers from what is imported so far.
class TranslatedApps {
  public:
    TranslatedApps();

    // Imports item: the bundle itself; else the bundles directly inside the folder; else the
    // nearest bundle enclosing it. An error while loading a bundle ends that bundle's import (it is
    // not registered) and the next bundle is imported; when every bundle has had its turn, the
    // first such error travels on to the caller, and LastFailures lists them all. A null item
    // raises NilObjectException. With Tolerant, each bundle is loaded tolerantly
    // (AppTranslations): a file that cannot be read is skipped, and LastSkipped lists it
    // afterwards.
    // The bundles a bundle carries (frameworks, plug-ins, XPC services) follow it as catalogues
    // of their own, "App › Framework". A folder that is none of the above but holds String
    // Catalogs is a source tree: each target's catalogs are a catalogue of their own, "Project ›
    // Target" (SourceTree); a folder of bundles that holds String Catalogs beside them imports
    // those so too, after the bundles.
    void AddDir(const std::shared_ptr<FileItem>& item);

    // The bundles the last AddDir could not import, in import order. Emptied when AddDir starts.
    const std::vector<ImportFailure>& LastFailures() const { return mLastFailures; }

    // The names of the catalogues the last AddDir filed anew, in import order (not those it
    // replaced, nor those whose name was taken already). Emptied when AddDir starts.
    const std::vector<std::string>& LastFiled() const { return mLastFiled; }
    // Takes the catalogues of these names (letter case ignored; names not there are passed over)
    // out of the catalogue and publishes it without them; snapshots published before keep them.
    // Returns how many were removed.
    std::size_t Remove(const std::vector<std::string>& names);

    // Files catalogue under its name at the end of the import order, unless a catalogue of that
    // name (letter case ignored) is there already, which stays. Returns whether it was filed.
    bool Register(const std::shared_ptr<AppTranslations>& catalogue);
    // Files changed in place of the catalogue of the same name (letter case ignored), which stays
    // as it was for the snapshots that hold it; changed is a copy made with
    // AppTranslations::CopyForChange, or a new catalogue. Returns whether a catalogue of that name
    // was there to be replaced (else nothing changes).
    bool Update(const std::shared_ptr<AppTranslations>& changed);

    // The files the last AddDir went past, bundle by bundle in import order (also those of a
    // bundle that was not registered because its name was already taken), the folders it could
    // not list, and the first folder whose bundles were nested too deep to be imported. Emptied
    // when AddDir starts; files only with Tolerant (without, a file that cannot be read fails
    // its bundle).
    const std::vector<SkippedFile>& LastSkipped() const { return mLastSkipped; }

    // The last snapshot published. Any thread.
    std::shared_ptr<const CatalogueSnapshot> Published() const;
    // The catalogue as it stands now: publishes first what changed since the last snapshot (the
    // catalogues, the filters). The owner's thread only.
    std::shared_ptr<const CatalogueSnapshot> Snapshot() const;

    // The searches of the catalogue as it stands now: CatalogueSnapshot's, of Snapshot().
    std::vector<Tuple> Find(const std::string& lang, const std::string& text) const;
    std::vector<Tuple> Find(const std::string& lang, const std::string& text,
                            const SearchOptions& options) const;
    FoundStrings FindFound(const std::string& lang, const std::string& text,
                           const SearchOptions& options = {},
                           const std::atomic<bool>* stop = nullptr) const;
    // Makes, now, what term searches in language lang and translations lookups would otherwise
    // make for each call: a folded copy of that language's strings, the folded keys of every
    // language that passes the filters and the key indexes of their tables. A front end does it
    // after an import and after a change of languages, while it shows progress, so that typing
    // and selecting never wait for it. options: also the copy that searches with those options
    // compare (case counting or a regular expression need one of their own).
    void PrepareSearch(const std::string& lang, const SearchOptions& options = {});
    std::vector<Tuple> GetTranslations(const Tuple& row, bool similar = false) const;
    std::vector<Tuple> GetOwnTranslations(const Tuple& row) const;

    // When set, the codes held as keys take part in no search.
    std::shared_ptr<Dictionary> IgnoredLangs;
    // When set, only the codes held as keys take part in searches.
    std::shared_ptr<Dictionary> OnlyLangs;
    // Whether the two filters above let language code take part in searches.
    bool TakesPart(const Value& code) const;
    // The two filters, with always (when not empty) taking part whatever OnlyLangs says.
    LanguageFilter Filter(std::string_view always = {}) const;
    // The code that a bundle's base-language folder stands for, read when a bundle is loaded.
    std::string BaseLang = "en";
    // Read when a bundle is loaded: import in the tolerant mode (AddDir). Off by default.
    bool Tolerant = false;
    // When set, AddDir keeps what it imports of each item in a file of this folder and, the next
    // time, takes every catalogue whose files are unchanged from there (CatalogueCache). Empty:
    // off, the default.
    std::filesystem::path CacheFolder;

    // Called before each bundle is loaded, with the bundle and, for a folder of bundles, its
    // position (1-based) among the bundles found there and their number. Lets a front end show
    // progress.
    std::function<void(const FileItem& bundle, int index, int count)> Progress;
    // Called often while a bundle loads (after each of its language folders), so that a front end
    // can keep its window painted however large one bundle is. When set, the import reads every
    // bundle on the calling thread (otherwise helper threads read ahead on the other cores).
    std::function<void()> Working;
    // When set, asked before each bundle (each catalogue of a translation folder) is read, and
    // before each catalogue's waiting languages are read: true ends AddDir or LoadLanguages there,
    // without an error. What was read before stays registered and searchable; LastStopped says
    // whether the last AddDir or LoadLanguages ended so.
    std::function<bool()> Stopping;
    bool LastStopped() const { return mLastStopped; }

    // Every language code the imported catalogues file tables under, each once (letter case
    // ignored), in ascending order.
    std::vector<std::string> Languages() const;

    // PrepareSearch indexes the sequences of a language's prepared copy (SearchIndex::
    // IndexSequences) when the copy holds at least this many bytes: below, a scan of the copy
    // takes well under a millisecond, and the index would only lengthen the preparation.
    std::size_t IndexSequencesFrom = std::size_t{8} << 20;

    // When set, imports read now only the languages held as keys (letter case ignored) where a
    // source keeps each language in files of its own (Linux translation folders); the other
    // files wait on their catalogue until LoadLanguages asks for them. Null reads everything.
    std::shared_ptr<Dictionary> LoadOnly;
    // Reads the waiting files of the languages held as keys of langs (every language when null)
    // in every catalogue; a file that cannot be read is skipped, logged and listed in
    // LastSkipped. Searches see the new strings from the next call on.
    void LoadLanguages(const std::shared_ptr<Dictionary>& langs);
    // Whether some catalogue still has files of a language waiting.
    bool HasPendingLanguages() const;

    // The imported catalogues, in import order.
    std::int64_t Count() const;
    std::shared_ptr<const AppTranslations> App(std::int64_t index) const;

  private:
    struct BundleLoad;
    void ScanDir(const std::shared_ptr<FileItem>& item);
    // Loads bundle (named name, else after the bundle) on the calling thread, which may be a
    // helper's: it changes nothing of the registry. onCaller: on the import's own thread, where
    // Working is called.
    BundleLoad loadBundle(const std::shared_ptr<FileItem>& bundle, const std::string& name,
                          bool onCaller,
                          const std::shared_ptr<const SourceTree::Target>& target = {}) const;
    // Registers the catalogues of the source tree at folder, one per target.
    void scanSourceTree(const std::shared_ptr<FileItem>& folder);
    // Registers bundle (named name, else after the bundle), from the cache or else as loaded
    // (loadBundle here when loaded is empty), and then, for a bundle named after itself, the
    // bundles it carries, each as a catalogue "Bundle › Nested".
    void ScanApp(const std::shared_ptr<FileItem>& bundle, const std::string& name = {},
                 const std::function<BundleLoad()>& loaded = {},
                 const std::shared_ptr<const SourceTree::Target>& target = {});
    // Asks Stopping, and remembers a yes for LastStopped.
    bool stopping();
    // Files catalogue under name (new, or in place of the one there) for the next snapshot.
    void file(const Value& name, const std::shared_ptr<AppTranslations>& catalogue);
    // Publishes the catalogue as it stands.
    void publish() const;
    // Whether a filter changed since the last snapshot was published.
    bool filtersChanged() const;

    // The catalogue being written: what the next snapshot will hold.
    std::shared_ptr<OrderedDictionary> perApp;
    // The copies PrepareSearch made for the catalogue as it stands; a change of the filters, seen
    // when the next snapshot is published, drops them.
    mutable std::vector<std::shared_ptr<const CatalogueSnapshot::PreparedSearch>> mPrepared;
    // Where the searches of the snapshots published until the next PrepareSearch keep the copies
    // they make (CatalogueSnapshot::Parts::growing).
    std::shared_ptr<GrowingSearchCopies> mGrowing = std::make_shared<GrowingSearchCopies>();
    // The catalogues changed since the last snapshot was published.
    mutable bool mChanged = false;
    // The filters as the last snapshot took them, to tell a change.
    struct FilterSeen {
        const Dictionary* dictionary = nullptr;
        std::uint64_t version = 0;
    };
    mutable FilterSeen mIgnoredSeen, mOnlySeen;

    // The last snapshot published, handed over under a lock of its own.
    class PublishedSlot {
      public:
        PublishedSlot() : mSnapshot(std::make_shared<const CatalogueSnapshot>()) {}
        // A registry is moved only by its owner, with no reader at work.
        PublishedSlot(PublishedSlot&& other) noexcept {
            const MutexLock lock(other.mMutex);
            mSnapshot = std::move(other.mSnapshot);
        }
        std::shared_ptr<const CatalogueSnapshot> Get() const {
            const MutexLock lock(mMutex);
            return mSnapshot;
        }
        // Returns the snapshot replaced, to be let go outside the lock.
        std::shared_ptr<const CatalogueSnapshot> Swap(
            std::shared_ptr<const CatalogueSnapshot> next) {
            const MutexLock lock(mMutex);
            mSnapshot.swap(next);
            return next;
        }

      private:
        mutable Mutex mMutex;
        std::shared_ptr<const CatalogueSnapshot> mSnapshot VERBARIUM_GUARDED_BY(mMutex);
    };
    mutable PublishedSlot mPublished;

    std::shared_ptr<CatalogueCache> mCache;
    std::vector<SkippedFile> mLastSkipped;
    std::vector<ImportFailure> mLastFailures;
    std::vector<std::string> mLastFiled;
    bool mLastStopped = false;
    // Whether this AddDir has said already that bundles were nested too deep.
    bool mNestingSaid = false;
};

}  // namespace verbarium
