#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Every file the product writes (preferences, exports, caches) is replaced whole through Write or
// WriteOwn, so that a crash, a full disk or a failing device at any moment leaves either the old
// file or the new one, never a mixture, and a failure is always reported.
//
// Write is for files the user names (preferences, exports): a symbolic link is followed (the file
// it points to is replaced and the link stays a link), and an existing file keeps its permission
// bits; only a regular file is replaced, never a folder, a named pipe, a device or a socket (a
// user who exports onto /dev/null does not mean to turn it into a file). WriteOwn is for files the
// program keeps in a folder of its own (caches): nothing is followed, a link at the file's name is
// replaced by the file, and a folder that is itself a link is refused. A new file gets 0666 less
// the process's umask, as any file a program creates.
namespace verbarium::AtomicFile {

// Replaces file by bytes: a temporary file in the same folder is written, flushed to disk, renamed
// over the file, and the folder is flushed so that the rename itself survives a crash (a folder
// that cannot be flushed is no failure: the new file is in place). Temporary files that writers of
// the same file left when they were killed are removed after a success. Raises IOException
// ("Can't write file: <path> (<reason>)", with the errno) when any step fails or when what is at
// file (links followed) is not a regular file; the old file is then untouched and no temporary
// file is left behind.
void Write(const std::filesystem::path& file, std::string_view bytes);

// As Write, for a file of the program's own in a folder of its own: the temporary file is made
// (exclusively) in file's folder and renamed over file's name, so that a link there is replaced,
// never followed, and a folder that is a link is refused (ELOOP, ENOTDIR). A folder at file's
// name is refused (EISDIR).
void WriteOwn(const std::filesystem::path& file, std::string_view bytes);

// What WriteOwnStreamed's fill writes through: Append adds bytes at the end of the temporary
// file, through a buffer of its own. A write the disk refuses raises an exception of
// WriteOwnStreamed's own, which fill lets pass: WriteOwnStreamed then leaves the old file as it
// was and raises IOException with the system's reason.
class Appender {
  public:
    virtual void Append(std::string_view bytes) = 0;

  protected:
    ~Appender() = default;
};

// As WriteOwn, for a file too large to be held whole beside what it is made from: fill appends the
// file's bytes in pieces and returns the bytes that then replace its beginning (a header that
// sums what follows, written in front as zeros first; empty: nothing is replaced). Whatever fill
// raises is raised again, the old file untouched and no temporary file left behind.
void WriteOwnStreamed(const std::filesystem::path& file,
                      const std::function<std::string(Appender& out)>& fill);

// Renames a file that could not be read to <name>.damaged-<YYYYMMDD-HHMMSS>[-n] in its folder, so
// that a later save does not destroy what may still be recovered from it; an existing file of that
// name is never replaced. Returns the new path. Raises IOException when the file cannot be renamed:
// the caller must then not write over it.
std::filesystem::path KeepAside(const std::filesystem::path& file);

// Removes the temporary files that writers of file left in its folder when they were killed before
// their rename. A temporary file whose process still runs may be a save in progress and is kept,
// unless it is more than a day old (its process number has been given to another since).
void RemoveStaleTemporaries(const std::filesystem::path& file);
// The same for every file of folder whose name ends in extension (".catalogues"), links not
// followed; returns how many were removed.
std::size_t RemoveStaleTemporariesIn(const std::filesystem::path& folder,
                                     std::string_view extension);

// The system calls through which Write and KeepAside change the disk. Tests put failing ones in
// place (a full disk, an I/O error, a failed flush or rename) to check that nothing is lost.
struct SystemCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> Write;
    std::function<int(int fd)> Fsync;
    std::function<int(int fd)> Close;
    // replace false: fails with EEXIST instead of replacing an existing file at `to`.
    std::function<int(const char* from, const char* to, bool replace)> Rename;
    // WriteOwn's rename, inside the folder open at folderFd.
    std::function<int(int folderFd, const char* from, const char* to)> RenameIn;

    static SystemCalls Real();
};

// Puts calls in force for its lifetime (not thread-safe: for single-threaded tests).
class ScopedSystemCalls {
  public:
    explicit ScopedSystemCalls(SystemCalls calls);
    ~ScopedSystemCalls();
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

  private:
    SystemCalls mPrevious;
};

}  // namespace verbarium::AtomicFile
