#include "platform/AtomicFile.h"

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

// Flushes the folder's entry list, which holds the result of a rename.
int syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int result = calls().Fsync(fd);
    // Some file systems cannot flush a folder; that is not a failure of the save.
    if (result != 0 && errno == EINVAL)
        result = 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return result;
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

// Opens a new temporary file beside target; its path goes to temp.
int openTemporary(const fs::path& target, fs::path& temp) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix = tempPrefix(target) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folderOf(target) / (prefix + std::to_string(++counter));
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

// Writes, flushes, closes and renames the temporary file; 0, or the errno of the step that failed.
int fillAndRename(int fd, const fs::path& temp, const fs::path& target, std::string_view bytes) {
    struct stat old {};
    int err = 0;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd, old.st_mode & 07777) != 0) {
        err = errno;
    }
    if (err == 0)
        err = writeAll(fd, bytes);
    if (err == 0 && calls().Fsync(fd) != 0)
        err = errno;
    if (calls().Close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && calls().Rename(temp.c_str(), target.c_str(), true) != 0)
        err = errno;
    return err;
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
    fs::path temp;
    const int fd = openTemporary(target, temp);
    if (fd < 0)
        fail("Can't write file: ", file, errno);
    if (const int err = fillAndRename(fd, temp, target, bytes); err != 0) {
        ::unlink(temp.c_str());
        fail("Can't write file: ", file, err);
    }
    // The new content is in place; until the folder is flushed a crash could still bring back the
    // old one, so a failure here is reported as well.
    if (syncFolder(folderOf(target)) != 0)
        fail("Can't write file: ", file, errno);
    RemoveStaleTemporaries(target);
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
        if (!name.starts_with(prefix))
            continue;
        long pid = 0;
        const char* last = name.data() + name.size();
        const auto res = std::from_chars(name.data() + prefix.size(), last, pid);
        if (res.ec != std::errc() || res.ptr == last || *res.ptr != '-' || pid <= 0)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace verbarium::AtomicFile
