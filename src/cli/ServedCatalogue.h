#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue/imports/TranslatedApps.h"
#include "cli/Commands.h"
#include "cli/Serve.h"

namespace verbarium::cli {

// The catalogue a server answers from, kept for as long as it runs: imported on a thread of its
// own, so that questions asked meanwhile are answered from what is imported so far, and followed
// as the working set changes (when no paths were given).
//
// Threads: every call is for the server's thread. The import thread owns the registry while it
// runs; the server's thread then only takes the snapshots it publishes between bundles, and takes
// the registry back when the import is over.
class ServedCatalogue {
  public:
    ServedCatalogue(const ServeSetup& setup, std::ostream& err);
    ~ServedCatalogue();
    ServedCatalogue(const ServedCatalogue&) = delete;
    ServedCatalogue& operator=(const ServedCatalogue&) = delete;

    // Before each question: takes back the registry from an import that is over, and starts
    // importing what the working set gained (and drops what it lost) since the last look.
    void Refresh();
    // Waits for the import that runs, if one does.
    void Wait();
    // Whether an import runs: answers come from what it has imported so far.
    bool Importing() const { return mWorker.joinable(); }

    // The catalogue as it stands (during an import, as its last bundle left it).
    std::shared_ptr<const CatalogueSnapshot> Current();
    // The number of catalogues of the snapshot the question was answered from (the last one
    // Current gave since Refresh; else the catalogue as it stands).
    std::int64_t CataloguesAnswered();
    // The hooks of the command line's searches over this catalogue.
    SearchCatalogue ForSearch();
    // The sources searched: the paths given, else the working set's.
    std::vector<SourceState> Sources() const;

  private:
    void startImport(std::vector<std::string> added, std::vector<std::string> removed);
    // On the import thread: drops the catalogues of the paths removed, imports those added.
    void importChanges(const std::vector<std::string>& added,
                       const std::vector<std::string>& removed);
    void takeBack();
    std::shared_ptr<const CatalogueSnapshot> viewFor(const std::shared_ptr<Dictionary>& targets,
                                                     const std::string& searchCode,
                                                     const SearchOptions* findOptions);
    void loadLanguages(const std::shared_ptr<Dictionary>& targets, const std::string& searchCode);

    struct Stamp {
        bool Exists = false;
        std::uintmax_t Size = 0;
        std::int64_t Seconds = 0;
        std::int64_t Nanoseconds = 0;
        // The file is replaced on every write (a new inode), so a change is seen even within
        // one tick of the clock.
        std::uintmax_t Inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const std::filesystem::path& file);

    ServeSetup mSetup;
    std::ostream& mErr;
    TranslatedApps mApps;
    std::thread mWorker;
    std::atomic<bool> mWorkerDone{true};
    std::atomic<bool> mStop{false};
    // The paths imported, in order, with the names of the catalogues each filed.
    std::vector<std::pair<std::string, std::vector<std::string>>> mImported;
    // Following the working set (no paths given), through its preferences file's stamp.
    bool mFollowing = false;
    Stamp mStamp;
    // The languages read where a source keeps each in files of its own; null: all of them.
    std::shared_ptr<Dictionary> mLoaded;

    // Made for the snapshot mBase, dropped when another one is answered from.
    std::shared_ptr<const CatalogueSnapshot> mBase;
    // The snapshot the question being answered came from.
    std::shared_ptr<const CatalogueSnapshot> mAnswered;
    std::map<std::string, std::shared_ptr<const CatalogueSnapshot>> mViews;
};

}  // namespace verbarium::cli
