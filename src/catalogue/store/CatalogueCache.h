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
// (folders listed or failing to be, files read, items asked after, by FileItem::Observer), with
// the files it skipped and with its plan (the files of a Linux catalogue and which of them wait
// for their language). A unit is used again only when its plan is the one the import makes now
// and every one of those answers is the same: same listing (or the same error), same kind, size,
// modification time, permissions, device, inode and change time. Everything else is imported
// afresh, and the file is written again. So an answer from the cache is always the answer of an
// import without it: a catalogue read for more languages than an import wants now is not taken,
// nor one made while a folder could not be listed.
//
// The cache writes only its own files (AtomicFile::WriteOwn): a link at a file's name is replaced,
// never followed nor read through, and a folder that is a link, is no folder or belongs to another
// user is not used at all (said once in the log). Temporary files that writers killed mid-way left
// there are removed when the folder is first used.
//
// The file (CacheFileFormat): a magic, the format version, the payload's length and a checksum of
// it, then the payload (the root's path, the settings it was imported with and the units). A file
// that fails any check (foreign, older, cut short, damaged, of another root or other settings) is
// ignored and replaced; every count and length in it is checked against what is left before it is
// used. It is read into the program's own memory (CacheFileReader), so that another program may
// change or remove it while what was restored from it is in use.
//
// Languages read later into a catalogue (TranslatedApps::LoadLanguages) are not kept: the
// catalogue they make is not the one an import of those languages makes (its tables are in
// another order), so the next import that wants them reads that catalogue again and keeps it then.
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
    // one cannot be removed or the folder is one the cache would not use (Refusal); a missing
    // folder holds none.
    static std::size_t Forget(const std::filesystem::path& folder);
    // Why folder may not hold the cache: it is a symbolic link, no folder, or belongs to another
    // user than the one the program runs as (who could then put in it what the program reads or
    // where it writes). Empty when it may, or when it is not there yet.
    static std::string Refusal(const std::filesystem::path& folder);
    // Makes folder (and the folders above it) when missing, for the user alone, and returns its
    // Refusal: a folder made meanwhile by someone else is refused.
    static std::string MakeFolder(const std::filesystem::path& folder);
    // The file that keeps root (an absolute path) in folder.
    static std::filesystem::path FileFor(const std::filesystem::path& folder,
                                         const std::string& root);

    // A file a catalogue is planned to be read from, before it is read (Linux sources).
    using PlannedFile = CacheUnit::PlannedFile;

    // Starts the import of root, as given, with settings (whatever else shapes what an import
    // makes: base language, mode): reads root's file when there is a sound one for them. When the
    // folder may not hold the cache (Refusal), logs why, once, and opens nothing: the import
    // goes on without the cache.
    void Open(const FileItem& root, const std::string& settings);
    // Ends the import: writes root's file when what it holds has changed. A failure to write is
    // logged, never raised: the import stands without it.
    void Close();
    const std::filesystem::path& Folder() const { return mFolder; }
    // Whether a root is open.
    bool IsOpen() const { return mOpen != nullptr; }
    // Whether the folder could be used when a root was last opened.
    bool Usable() const { return mUsable; }

    // The name of the unit of catalogue name (empty: named after location) at location.
    std::string UnitKey(const FileItem& location, const std::string& name) const;

    // Fills catalogue, as the import has made it and still empty, from unit key of the open root
    // when every item it was made of answers as it did and plan (the files and which of them
    // wait) is the one it was made from. Appends the files that import skipped to skipped.
    // False: nothing was changed, import it.
    bool Restore(const std::string& key, const std::vector<PlannedFile>& plan,
                 const std::shared_ptr<AppTranslations>& catalogue,
                 std::vector<SkippedFile>& skipped);

    // Whether the open root's file holds a unit under key (which Restore may then take).
    bool Stores(const std::string& key) const;

    struct Recorded;
    // Notes, while it lives, what the file system tells FileItems on this thread: what the
    // catalogue being loaded is made of.
    class Recording : FileItem::Observer {
      public:
        // With a null cache, or one that may not be used, records nothing.
        explicit Recording(CatalogueCache* cache);
        ~Recording() override;
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

        // Files catalogue, loaded now, as unit key of the open root.
        void Keep(const std::string& key, std::vector<PlannedFile> plan,
                  const std::shared_ptr<AppTranslations>& catalogue,
                  std::vector<SkippedFile> skipped);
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
    // Whether the folder may be used now, why being its Refusal; logs why not, the first time.
    bool checkFolder(const std::string& why);
    std::filesystem::path mFolder;
    bool mUsable = true;
    bool mRefusalSaid = false;
    bool mSwept = false;
    std::unique_ptr<Root> mOpen;
};

}  // namespace verbarium
