#include "platform/AtomicFile.h"
#include "platform/FileItem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/Exceptions.h"
#include "platform/FileDescriptor.h"

namespace verbarium::AtomicFile {

namespace fs = std::filesystem;

namespace {

SystemCalls& calls() {
    static SystemCalls current = SystemCalls::Real();
    return current;
}

[[noreturn]] void fail(const std::string& what, const fs::path& file, int err) {
    throw IOException(what + file.string() + " (" + std::strerror(err) + ")", err);
}

// The file a path names once its links are followed; a link that points nowhere (yet) names the
// file it would point to, so that saving through it creates that file and keeps the link.
fs::path resolveLinks(const fs::path& file) {
    fs::path p = file;
    std::error_code ec;
    // As many hops as the kernel allows before ELOOP.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Temporary files are named .<name>.tmp-<pid>-<n>: hidden, and recognisable by the process that
// made them, so that one left by a killed writer can be told from a save in progress.
std::string tempPrefix(const fs::path& file) {
    return "." + file.filename().string() + ".tmp-";
}

// Flushes the folder's entry list, which holds the result of a rename. Whether it worked changes
// nothing: the new file is in place either way, and some file systems cannot flush a folder.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    calls().Fsync(fd);
    ::close(fd);
}

int renameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    // Without kernel support the check and the rename are two steps; the names are made unique by
    // time stamp, so only another process setting the same file aside in the same second can slip
    // in.
    struct stat st {};
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Opens a new temporary file for the file name in the folder open at folder; its name goes to
// temp. Made exclusively, so that nothing already there (a link least of all) is written through.
int openTemporary(int folder, const std::string& name, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix = tempPrefix(name) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = prefix + std::to_string(++counter);
        const int fd = ::openat(folder, temp.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes all of bytes; 0, or an errno.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = calls().Write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Writes a file's bytes to fd: 0, or an errno. Raises what the writer raises.
using BodyWriter = std::function<int(int fd)>;

// Raised inside a streamed write when the disk refuses bytes, with the errno.
struct Refused {
    int Err;
};

class BufferedAppender final : public Appender {
  public:
    explicit BufferedAppender(int fd) : mFd(fd) { mBuffer.reserve(kSize); }
    void Append(std::string_view bytes) override {
        if (mBuffer.size() + bytes.size() > kSize) {
            Flush();
            // A piece at least as large as the buffer goes straight to the file.
            if (bytes.size() >= kSize) {
                put(bytes);
                return;
            }
        }
        mBuffer.append(bytes);
    }
    void Flush() {
        put(mBuffer);
        mBuffer.clear();
    }

  private:
    static constexpr std::size_t kSize = 1 << 20;
    void put(std::string_view bytes) {
        if (const int err = writeAll(mFd, bytes); err != 0)
            throw Refused{err};
    }
    int mFd;
    std::string mBuffer;
};

// Replaces name in folder (open at folderFd) by what body writes, through a temporary file there.
// shown: the path the caller gave, for messages. own: the rename goes through RenameIn, relative
// to the folder, and anything but a folder at name is replaced; else only a regular file (or
// nothing).
void replace(const fs::path& shown, const fs::path& folder, int folderFd, const std::string& name,
             const BodyWriter& body, bool own) {
    struct stat old {};
    const bool exists = ::fstatat(folderFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && (S_ISDIR(old.st_mode) || (!own && !S_ISREG(old.st_mode)))) {
        const int err = S_ISDIR(old.st_mode) ? EISDIR : S_ISLNK(old.st_mode) ? ELOOP : EINVAL;
        throw IOException("Can't write file: " + shown.string() + " (it is " +
                              FileItem::SpecialKind(old.st_mode) + ", not a regular file)",
                          err);
    }
    std::string temp;
    const int fd = openTemporary(folderFd, name, temp);
    if (fd < 0)
        fail("Can't write file: ", shown, errno);
    int err = 0;
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        err = errno;
    if (err == 0) {
        try {
            err = body(fd);
        } catch (...) {
            calls().Close(fd);
            ::unlinkat(folderFd, temp.c_str(), 0);
            throw;
        }
    }
    if (err == 0 && calls().Fsync(fd) != 0)
        err = errno;
    if (calls().Close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0) {
        const int renamed =
            own ? calls().RenameIn(folderFd, temp.c_str(), name.c_str())
                : calls().Rename((folder / temp).c_str(), (folder / name).c_str(), true);
        if (renamed != 0)
            err = errno;
    }
    if (err != 0) {
        ::unlinkat(folderFd, temp.c_str(), 0);
        fail("Can't write file: ", shown, err);
    }
    syncFolder(folder);
}

// Whether the temporary file at path, named <prefix><pid>-<n> (rest: what follows the prefix),
// was left by a writer that is gone: its process no longer runs, or it is older than any save.
bool isStale(const fs::path& path, std::string_view rest) {
    long pid = 0;
    const char* last = rest.data() + rest.size();
    const auto res = std::from_chars(rest.data(), last, pid);
    if (res.ec != std::errc() || res.ptr == last || *res.ptr != '-' || pid <= 0)
        return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    constexpr std::time_t kDay = 24 * 60 * 60;
    if (st.st_mtime < std::time(nullptr) - kDay)
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

SystemCalls SystemCalls::Real() {
    SystemCalls c;
    c.Write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    c.Fsync = [](int fd) { return ::fsync(fd); };
    c.Close = [](int fd) { return ::close(fd); };
    c.Rename = [](const char* from, const char* to, bool replace) {
        return replace ? ::rename(from, to) : renameNoReplace(from, to);
    };
    c.RenameIn = [](int folderFd, const char* from, const char* to) {
        return ::renameat(folderFd, from, folderFd, to);
    };
    return c;
}

ScopedSystemCalls::ScopedSystemCalls(SystemCalls replacement) : mPrevious(calls()) {
    calls() = std::move(replacement);
}

ScopedSystemCalls::~ScopedSystemCalls() {
    calls() = std::move(mPrevious);
}

void Write(const fs::path& file, std::string_view bytes) {
    const fs::path target = resolveLinks(file);
    if (target.filename().empty())
        fail("Can't write file: ", file, EISDIR);
    const fs::path folder = folderOf(target);
    const FileDescriptor dir{::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0)
        fail("Can't write file: ", file, errno);
    replace(
        file, folder, dir.fd, target.filename().string(),
        [&](int fd) { return writeAll(fd, bytes); }, false);
    RemoveStaleTemporaries(target);
}

namespace {

void replaceOwn(const fs::path& file, const BodyWriter& body) {
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..")
        fail("Can't write file: ", file, EISDIR);
    const fs::path folder = folderOf(file);
    // The folder itself, never where a link in its place would lead.
    const FileDescriptor dir{::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (dir.fd < 0)
        fail("Can't write file: ", file, errno);
    replace(file, folder, dir.fd, name, body, true);
    RemoveStaleTemporaries(file);
}

}  // namespace

void WriteOwn(const fs::path& file, std::string_view bytes) {
    replaceOwn(file, [&](int fd) { return writeAll(fd, bytes); });
}

void WriteOwnStreamed(const fs::path& file, const std::function<std::string(Appender&)>& fill) {
    replaceOwn(file, [&](int fd) {
        try {
            BufferedAppender out(fd);
            const std::string front = fill(out);
            out.Flush();
            if (front.empty())
                return 0;
            if (::lseek(fd, 0, SEEK_SET) != 0)
                return errno;
            return writeAll(fd, front);
        } catch (const Refused& refused) {
            return refused.Err;
        }
    });
}

fs::path KeepAside(const fs::path& file) {
    const std::string base = file.filename().string() + ".damaged-" + timestamp();
    for (int n = 1; n < 1000; ++n) {
        const fs::path aside = folderOf(file) / (n == 1 ? base : base + "-" + std::to_string(n));
        if (calls().Rename(file.c_str(), aside.c_str(), false) == 0)
            return aside;
        if (errno != EEXIST)
            fail("Can't set aside the damaged file: ", file, errno);
    }
    fail("Can't set aside the damaged file: ", file, EEXIST);
}

void RemoveStaleTemporaries(const fs::path& file) {
    const fs::path target = resolveLinks(file);
    const std::string prefix = tempPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) &&
            isStale(it->path(), std::string_view(name).substr(prefix.size()))) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

std::size_t RemoveStaleTemporariesIn(const fs::path& folder, std::string_view extension) {
    const std::string marker = std::string(extension) + ".tmp-";
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto at = name.find(marker);
        if (!name.starts_with(".") || at == std::string::npos ||
            !isStale(it->path(), std::string_view(name).substr(at + marker.size())))
            continue;
        std::error_code failed;
        if (fs::remove(it->path(), failed))
            ++removed;
    }
    return removed;
}

}  // namespace verbarium::AtomicFile
