#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/model/SkippedFile.h"
#include "catalogue/store/CacheUnit.h"
#include "platform/FileItem.h"

namespace verbarium {

class AppTranslations;
class CacheFileReader;

// Keeps what an import made of each root (each item given to TranslatedApps::AddDir) in one file
// of a cache folder, so that the next import of that root takes every catalogue whose files are
// unchanged from there instead of reading them again.
//
// A root's catalogues are kept as units, one per catalogue the import loads on its own (a bundle,
// a nested bundle, a Linux text domain), each with what the file system told while it loaded
// (folders listed, files read, items asked after, by FileItem::Observer) and with the files it
// skipped. A unit is used again only when every one of those still answers the same: same
// listing, same kind, size, modification time and permissions. Everything else is imported
// afresh, and the file is written again.
//
// The file (CacheFileFormat): a magic, the format version, the payload's length and a checksum of
// it, then the payload (the root's path, the settings it was imported with and the units). A file
// that fails any check (foreign, older, cut short, damaged, of another root or other settings) is
// ignored and replaced; every count and length in it is checked against what is left before it is
// used. It is read into the program's own memory (CacheFileReader), so that another program may
// change or remove it while what was restored from it is in use.
//
// What a catalogue's load wrote to the diagnostics log (files skipped, conflicting values) is kept
// with it and written to the log again when the catalogue is taken from the cache, so that a
// front end that shows the log shows the same; the files skipped are listed again too.
class CatalogueCache {
  public:
    // Keeps its files in folder (made when the first is written).
    explicit CatalogueCache(std::filesystem::path folder);
    ~CatalogueCache();
    CatalogueCache(const CatalogueCache&) = delete;
    CatalogueCache& operator=(const CatalogueCache&) = delete;

    // The user's cache folder: $XDG_CACHE_HOME/verbarium, else ~/.cache/verbarium; empty when
    // neither can be told.
    static std::filesystem::path DefaultFolder();
    // Removes every cache file of folder and returns how many there were. Raises IOException when
    // one cannot be removed; a missing folder holds none.
    static std::size_t Forget(const std::filesystem::path& folder);
    // The file that keeps root (an absolute path) in folder.
    static std::filesystem::path FileFor(const std::filesystem::path& folder,
                                         const std::string& root);

    // A file a catalogue is planned to be read from, before it is read (Linux sources).
    using PlannedFile = CacheUnit::PlannedFile;

    // Starts the import of root, as given, with settings (whatever else shapes what an import
    // makes: base language, mode): reads root's file when there is a sound one for them.
    void Open(const FileItem& root, const std::string& settings);
    // Ends the import: writes root's file when what it holds has changed. A failure to write is
    // logged, never raised: the import stands without it.
    void Close();
    const std::filesystem::path& Folder() const { return mFolder; }
    // Whether a root is open.
    bool IsOpen() const { return mOpen != nullptr; }

    // The name of the unit of catalogue name (empty: named after location) at location.
    std::string UnitKey(const FileItem& location, const std::string& name) const;

    // Fills catalogue, as the import has made it and still empty, from unit key of the open root
    // when every item it was made of answers as it did, plan is the one it was made from and none
    // of its files waiting for a language is of a language wanted accepts now (every language
    // when wanted is empty). Appends the files that import skipped to skipped. False: nothing
    // was changed, import it.
    bool Restore(const std::string& key, const std::vector<PlannedFile>& plan,
                 const std::function<bool(const std::string&)>& wanted,
                 const std::shared_ptr<AppTranslations>& catalogue,
                 std::vector<SkippedFile>& skipped);

    // Whether the open root's file holds a unit under key (which Restore may then take).
    bool Stores(const std::string& key) const;

    struct Recorded;
    // Notes, while it lives, what the file system tells FileItems on this thread: what the
    // catalogue being loaded is made of.
    class Recording : FileItem::Observer {
      public:
        // With a null cache, or one without an open root for Keep, records nothing.
        explicit Recording(CatalogueCache* cache);
        ~Recording() override;
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

        // Files catalogue, loaded now, as unit key of the open root.
        void Keep(const std::string& key, std::vector<PlannedFile> plan,
                  const std::shared_ptr<AppTranslations>& catalogue,
                  std::vector<SkippedFile> skipped);
        // More of catalogue's files (those waiting for a language) were read into grown, a copy
        // of it that takes its place (AppTranslations::CopyForChange): its unit holds grown from
        // then on and gains what was recorded, and WriteChanged writes its root's file again.
        // When one of them could not be read (complete false), the unit is dropped instead, so
        // that the next import reads the catalogue again as an import does (the file waiting
        // again).
        void Grew(const AppTranslations& catalogue, const std::shared_ptr<AppTranslations>& grown,
                  bool complete);
        // What was noted so far, taken away: for a catalogue loaded on another thread than the
        // import's, which files it with Keep.
        Recorded Take();

      private:
        void Listed(const FileItem& folder) override;
        void Read(const FileItem& file, const FileItem::Stamp& stamp) override;
        void Probed(const std::filesystem::path& path) override;

        CatalogueCache* mCache;
        FileItem::ScopedObserver mScope;
        int mListener = 0;
        struct Seen;
        std::unique_ptr<Seen> mSeen;
    };

    // Writes the files of the roots whose catalogues grew since they were written.
    void WriteChanged();

    // What the file system told while a catalogue loaded.
    using Observation = CacheUnit::Observation;
    // Whether observation still holds.
    static bool Holds(const Observation& observation);

    // What a Recording noted: the file system's answers and what was logged.
    struct Recorded {
        std::vector<Observation> Seen;
        std::vector<std::string> Log;
    };
    // Files catalogue, loaded now from what recorded says, as unit key of the open root (nothing
    // without an open root).
    void Keep(const std::string& key, std::vector<PlannedFile> plan,
              const std::shared_ptr<AppTranslations>& catalogue, std::vector<SkippedFile> skipped,
              Recorded recorded);

    // Reads a cache file's bytes as Open does, for the checks alone (the fuzz target): whether
    // they are a sound file, of whatever root and settings it names, every unit parsed.
    static bool Check(std::string_view bytes);
    // Fixes the checksum of a cache file's bytes after a change (for the fuzz target, which
    // changes the payload behind the checksum's back).
    static void Reseal(std::string& bytes);

  private:
    struct Unit {
        CacheUnit Recorded;
        std::shared_ptr<AppTranslations> Catalogue;
    };
    struct Root {
        std::string Given;
        std::string Absolute;
        std::string Settings;
        std::vector<Unit> Units;
        bool Changed = false;
        // What the file held, while the root is open.
        std::unique_ptr<CacheFileReader> Stored;
        std::size_t StoredUnits = 0;
    };

    void write(Root& root);
    std::filesystem::path mFolder;
    std::vector<std::unique_ptr<Root>> mRoots;
    Root* mOpen = nullptr;
};

}  // namespace verbarium
