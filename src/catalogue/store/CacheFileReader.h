#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "catalogue/store/CacheFileFormat.h"
#include "catalogue/store/CacheUnit.h"

namespace verbarium {

// A root's cache file, read for an import.
//
// Opening reads the whole file into a block of the program's own memory, and the tables restored
// from it read their texts there: nothing restored reads the file again, so another program may
// cut it short, overwrite or remove it while the catalogues are in use. (Tables reading a mapping
// of the file would see its bytes change under them, and end the program with SIGBUS where it was
// cut short.) The block lives as long as a table reading its text there, as the mapping did.
//
// Then three threads share the work: the import reads units (Read) from the first on; a second
// thread reads them from the last back until the two meet, then checks units from the last back;
// a third sums the file, then checks units from the first on. A unit is checked by asking the file
// system about the items it was made of (CacheFileCheck), and is trusted only once the file's
// checksum and its check have passed.
class CacheFileReader {
  public:
    // The file when it is a cache file of root (absolute) and settings whose every length adds up;
    // null when it is missing, unreadable, not a regular file, foreign, of another version, root
    // or settings, or shorter than it says. given: root as the import was given it, which the
    // paths of the units are read under.
    static std::unique_ptr<CacheFileReader> Open(const std::filesystem::path& file,
                                                 const std::string& root,
                                                 const std::string& settings, std::string given);
    // Stops the threads.
    ~CacheFileReader();
    CacheFileReader(const CacheFileReader&) = delete;
    CacheFileReader& operator=(const CacheFileReader&) = delete;

    // How many units the file holds.
    std::size_t UnitCount() const { return mUnits.size(); }
    // Whether it holds a unit under key.
    bool Has(const std::string& key) const { return mByKey.count(key) > 0; }

    // Reads unit key, here or from what the second thread read, without waiting for its checks;
    // false when there is none or it does not add up. Each unit is read once.
    bool Read(const std::string& key, CacheUnit& head, CacheFileFormat::UnitContents& contents);
    // Whether unit key may be used: the file's checksum is right and everything the unit was
    // made of answers as it did. Waits for the threads to tell.
    bool Trusted(const std::string& key);

  private:
    struct Unit {
        std::string_view Bytes;
        bool Checked = false;
        bool Holds = false;
    };
    // A unit read by the second thread.
    struct Done {
        bool Ready = false;
        bool Ok = false;
        CacheUnit Head;
        CacheFileFormat::UnitContents Contents;
    };

    CacheFileReader() = default;
    void start();
    bool read(std::size_t i, CacheUnit& head, CacheFileFormat::UnitContents& contents) const;
    void validate(std::size_t i);
    void sumThenCheck();
    void readFromEndThenCheck();

    std::string mGiven;
    // The file's bytes, shared with the tables that read their texts there.
    std::shared_ptr<const char> mBlock;
    std::string_view mPayload;
    std::uint64_t mSum = 0;
    std::vector<Unit> mUnits;
    std::unordered_map<std::string, std::size_t> mByKey;

    std::thread mSummer;
    std::thread mReader;
    std::vector<Done> mDone;
    std::unique_ptr<std::atomic<bool>[]> mReadClaimed;
    std::unique_ptr<std::atomic<bool>[]> mCheckClaimed;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::condition_variable mReady;
    bool mSummed = false;
    bool mSound = false;
};

}  // namespace verbarium
