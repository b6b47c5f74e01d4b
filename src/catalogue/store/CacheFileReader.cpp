#include "catalogue/store/CacheFileReader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "catalogue/store/CacheFileCheck.h"
#include "platform/FileDescriptor.h"

namespace verbarium {

namespace {

// Reads n bytes from offset at; false when the file ends before (cut short meanwhile) or fails.
bool readAt(int fd, char* to, std::size_t n, std::size_t at) {
    auto offset = static_cast<off_t>(at);
    while (n > 0) {
        const ssize_t got = ::pread(fd, to, n, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        offset += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// readAt, the second half on a thread of its own where the file is large: filling new memory
// costs as much as reading, and the other core takes half of it.
bool readInTwo(int fd, char* to, std::size_t n, std::size_t at) {
    constexpr std::size_t kLarge = std::size_t{8} << 20;
    if (n < kLarge)
        return readAt(fd, to, n, at);
    // Halves on a huge-page boundary, so that the two never fill one page.
    const std::size_t half = (n / 2) & ~((std::size_t{2} << 20) - 1);
    bool second = false;
    std::thread other;
    try {
        other = std::thread([&] { second = readAt(fd, to + half, n - half, at + half); });
    } catch (const std::system_error&) {
        return readAt(fd, to, n, at);
    }
    const bool first = readAt(fd, to, half, at);
    other.join();
    return first && second;
}

// A block of n bytes of the program's own memory. A large one asks for huge pages (where the
// system grants them on request), so that filling it takes a few page faults instead of one per
// page: for a file of a hundred megabytes, that is most of the time its reading takes.
std::shared_ptr<char> ownedBlock(std::size_t n) {
    constexpr std::size_t kLarge = std::size_t{2} << 20;
    if (n >= kLarge) {
        void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            ::madvise(p, n, MADV_HUGEPAGE);
            return std::shared_ptr<char>(static_cast<char*>(p), [n](char* q) { ::munmap(q, n); });
        }
    }
    return std::shared_ptr<char>(new char[std::max<std::size_t>(n, 1)],
                                 std::default_delete<char[]>());
}

}  // namespace

std::unique_ptr<CacheFileReader> CacheFileReader::Open(const std::filesystem::path& file,
                                                       const std::string& root,
                                                       const std::string& settings,
                                                       std::string given) {
    using Format = CacheFileFormat;
    // Not blocking on a pipe or device put in the file's place (those are refused below), and
    // never reading through a link put there.
    const FileDescriptor d{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW)};
    if (d.fd < 0)
        return nullptr;
    const auto size = CacheFileCheck::ReadableSize(d.fd);
    if (!size)
        return nullptr;
    char head[Format::kHeaderSize];
    if (!readAt(d.fd, head, sizeof head, 0))
        return nullptr;
    const auto header = Format::ReadHeader({head, sizeof head});
    if (!header || header->PayloadLength != *size - Format::kHeaderSize)
        return nullptr;
    // Cut short meanwhile: not used. Grown meanwhile: the checksum tells.
    const std::size_t length = static_cast<std::size_t>(header->PayloadLength);
    std::shared_ptr<char> block = ownedBlock(length);
    if (!readInTwo(d.fd, block.get(), length, Format::kHeaderSize))
        return nullptr;

    std::unique_ptr<CacheFileReader> reader(new CacheFileReader);
    reader->mBlock = std::move(block);
    reader->mPayload = {reader->mBlock.get(), length};
    reader->mSum = header->Sum;
    reader->mGiven = std::move(given);
    const auto units = Format::UnitsOf(reader->mPayload, root, settings);
    if (!units)
        return nullptr;
    reader->mUnits.reserve(units->size());
    for (const auto& [key, bytes] : *units) {
        reader->mByKey.emplace(key, reader->mUnits.size());
        reader->mUnits.push_back({bytes, false, false});
    }
    reader->start();
    return reader;
}

CacheFileReader::~CacheFileReader() {
    mStop = true;
    if (mSummer.joinable())
        mSummer.join();
    if (mReader.joinable())
        mReader.join();
}

void CacheFileReader::start() {
    mDone.resize(mUnits.size());
    mReadClaimed.reset(new std::atomic<bool>[mUnits.size()]());
    mCheckClaimed.reset(new std::atomic<bool>[mUnits.size()]());
    try {
        mSummer = std::thread([this] { sumThenCheck(); });
    } catch (const std::system_error&) {
        sumThenCheck();
    }
    try {
        mReader = std::thread([this] { readFromEndThenCheck(); });
    } catch (const std::system_error&) {
        // The import reads every unit itself.
    }
}

bool CacheFileReader::read(std::size_t i, CacheUnit& head,
                           CacheFileFormat::UnitContents& contents) const {
    return CacheFileFormat::ReadUnit(mUnits[i].Bytes, mGiven, mBlock, head, contents);
}

void CacheFileReader::validate(std::size_t i) {
    const bool holds = CacheFileCheck::UnitHolds(mUnits[i].Bytes);
    std::lock_guard lock(mMutex);
    mUnits[i].Holds = holds;
    mUnits[i].Checked = true;
    mReady.notify_all();
}

void CacheFileReader::sumThenCheck() {
    const bool sound = CacheFileFormat::Checksum(mPayload) == mSum;
    {
        std::lock_guard lock(mMutex);
        mSummed = true;
        mSound = sound;
        mReady.notify_all();
    }
    // Then the units from the first on, until they meet those the other thread checks from the
    // last back.
    for (std::size_t i = 0; i < mUnits.size() && !mStop; ++i) {
        if (mCheckClaimed[i].exchange(true))
            return;
        validate(i);
    }
}

void CacheFileReader::readFromEndThenCheck() {
    for (std::size_t i = mUnits.size(); i-- > 0 && !mStop;) {
        if (mReadClaimed[i].exchange(true))
            break;
        Done done;
        done.Ok = read(i, done.Head, done.Contents);
        done.Ready = true;
        std::lock_guard lock(mMutex);
        mDone[i] = std::move(done);
        mReady.notify_all();
    }
    for (std::size_t i = mUnits.size(); i-- > 0 && !mStop;) {
        if (mCheckClaimed[i].exchange(true))
            return;
        validate(i);
    }
}

bool CacheFileReader::Read(const std::string& key, CacheUnit& head,
                           CacheFileFormat::UnitContents& contents) {
    const auto found = mByKey.find(key);
    if (found == mByKey.end())
        return false;
    const std::size_t i = found->second;
    if (!mReadClaimed[i].exchange(true)) {
        const bool ok = read(i, head, contents);
        // Taken: a second Read of the unit finds nothing instead of waiting for the thread.
        std::lock_guard lock(mMutex);
        mDone[i].Ready = true;
        return ok;
    }
    // The second thread has it, or is reading it.
    std::unique_lock lock(mMutex);
    mReady.wait(lock, [&] { return mDone[i].Ready; });
    Done done = std::move(mDone[i]);
    mDone[i] = Done{true, false, {}, {}};
    if (!done.Ok)
        return false;
    head = std::move(done.Head);
    contents = std::move(done.Contents);
    return true;
}

bool CacheFileReader::Trusted(const std::string& key) {
    const auto found = mByKey.find(key);
    if (found == mByKey.end())
        return false;
    const std::size_t i = found->second;
    std::unique_lock lock(mMutex);
    mReady.wait(lock, [&] { return mSummed && mUnits[i].Checked; });
    return mSound && mUnits[i].Holds;
}

}  // namespace verbarium
