#include "platform/AtomicFile.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "support/Fixtures.h"

namespace verbarium::AtomicFile {
namespace {

namespace fs = std::filesystem;
using fixtures::TempDir;
using fixtures::WriteFile;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned modeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// One system call that fails on its nth use (from 1) with err; the writes before it may be short.
struct Fault {
    const char* name;
    enum Call { Write, Fsync, Close, Rename } call;
    int nth;
    int err;
    std::size_t bytesBeforeFailing = 0;
};

SystemCalls failing(const Fault& fault, int& uses) {
    SystemCalls calls = SystemCalls::Real();
    const auto fails = [&uses, fault](Fault::Call call) {
        return call == fault.call && ++uses == fault.nth;
    };
    const SystemCalls real = SystemCalls::Real();
    calls.Write = [=](int fd, const void* data, std::size_t size) -> ssize_t {
        if (!fails(Fault::Write)) {
            const std::size_t part = fault.bytesBeforeFailing;
            return real.Write(fd, data, part > 0 ? std::min(size, part) : size);
        }
        errno = fault.err;
        return -1;
    };
    calls.Fsync = [=](int fd) {
        if (!fails(Fault::Fsync))
            return real.Fsync(fd);
        errno = fault.err;
        return -1;
    };
    calls.Close = [=](int fd) {
        const int result = real.Close(fd);  // the descriptor is gone whatever close reports
        if (!fails(Fault::Close))
            return result;
        errno = fault.err;
        return -1;
    };
    calls.Rename = [=](const char* from, const char* to, bool replace) {
        if (!fails(Fault::Rename))
            return real.Rename(from, to, replace);
        errno = fault.err;
        return -1;
    };
    return calls;
}

// Each fault in turn while write replaces a file named name: the old file stays whole, alone in
// its folder, and the caller hears of the fault and of the file.
template <std::size_t N>
void expectFaultsReported(const Fault (&faults)[N], const std::string& name,
                          const std::function<void(const fs::path&)>& write) {
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        const fs::path file = WriteFile(dir / name, "old");
        int uses = 0;
        {
            ScopedSystemCalls scoped(failing(fault, uses));
            try {
                write(file);
                ADD_FAILURE() << "no error reported";
            } catch (const IOException& e) {
                EXPECT_EQ(e.ErrorNumber(), fault.err);
                EXPECT_NE(e.Message().find(file.string()), std::string::npos) << e.Message();
            }
        }
        EXPECT_EQ(FileItem(file).ReadAll(), "old");
        EXPECT_EQ(namesIn(dir.Path()), std::vector<std::string>{name});
    }
}

// Whatever fails, the old file stays whole and the caller hears of it.
TEST(AtomicFileTest, EveryFaultLeavesTheOldFileAndIsReported) {
    const std::string big(100000, 'n');
    const Fault faults[] = {
        {"disk full at the first write", Fault::Write, 1, ENOSPC},
        {"disk full after a short write", Fault::Write, 2, ENOSPC, 4096},
        {"I/O error while writing", Fault::Write, 1, EIO},
        {"flushing the file fails", Fault::Fsync, 1, EIO},
        {"closing the file fails", Fault::Close, 1, EIO},
        {"the rename fails", Fault::Rename, 1, EACCES},
        {"the rename finds the disk full", Fault::Rename, 1, ENOSPC},
    };
    expectFaultsReported(faults, "prefs.plist", [&](const fs::path& file) { Write(file, big); });
}

// A file written in pieces (a cache larger than memory should hold twice) is the pieces in order
// with its beginning replaced at the end; a fault at any write, the flush or the close, or a
// failure of whoever makes the pieces, leaves the old file and no temporary one.
TEST(AtomicFileTest, AStreamedFileIsWholeOrNotThere) {
    // Small pieces gathered, and one larger than the writer's buffer that goes straight out.
    const std::vector<std::string> pieces = {std::string(16, '\0'), std::string(300000, 'a'),
                                             std::string(3 << 20, 'b'), std::string(700000, 'c'),
                                             "end"};
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    whole.replace(0, 6, "HEADER");
    const auto fill = [&](Appender& out) {
        for (const std::string& piece : pieces)
            out.Append(piece);
        return std::string("HEADER");
    };
    {
        TempDir dir;
        const fs::path file = WriteFile(dir / "c.catalogues", "old");
        WriteOwnStreamed(file, fill);
        EXPECT_EQ(FileItem(file).ReadAll(), whole);
        EXPECT_EQ(namesIn(dir.Path()), std::vector<std::string>{"c.catalogues"});
    }
    const Fault faults[] = {
        {"disk full at the first write", Fault::Write, 1, ENOSPC},
        {"disk full at a later write", Fault::Write, 3, ENOSPC},
        {"disk full after a short write", Fault::Write, 2, ENOSPC, 4096},
        {"flushing the file fails", Fault::Fsync, 1, EIO},
        {"closing the file fails", Fault::Close, 1, EIO},
    };
    expectFaultsReported(faults, "c.catalogues",
                         [&](const fs::path& file) { WriteOwnStreamed(file, fill); });
    TempDir dir;
    const fs::path file = WriteFile(dir / "c.catalogues", "old");
    EXPECT_THROW(WriteOwnStreamed(file,
                                  [](Appender& out) -> std::string {
                                      out.Append(std::string(2 << 20, 'x'));
                                      throw RuntimeException("the catalogue went away");
                                  }),
                 RuntimeException);
    EXPECT_EQ(FileItem(file).ReadAll(), "old");
    EXPECT_EQ(namesIn(dir.Path()), std::vector<std::string>{"c.catalogues"});
}

TEST(AtomicFileTest, RetriesInterruptedWritesAndTakesAnUnflushedFolderForASave) {
    TempDir dir;
    const fs::path file = WriteFile(dir / "prefs.plist", "old");
    int uses = 0;
    {
        ScopedSystemCalls scoped(failing({"interrupted", Fault::Write, 1, EINTR}, uses));
        Write(file, "new");
    }
    EXPECT_EQ(FileItem(file).ReadAll(), "new");

    // The second flush is the folder's, after the rename: the new file is in place, so the save
    // succeeded (reporting a failure would tell the user that an export that is there is not).
    for (const auto& write : {Write, WriteOwn}) {
        uses = 0;
        {
            ScopedSystemCalls scoped(failing({"folder", Fault::Fsync, 2, EIO}, uses));
            EXPECT_NO_THROW(write(file, "newer"));
        }
        EXPECT_EQ(uses, 2);
        EXPECT_EQ(FileItem(file).ReadAll(), "newer");
        EXPECT_EQ(namesIn(dir.Path()), std::vector<std::string>{"prefs.plist"});
    }
}

TEST(AtomicFileTest, FollowsLinksAndKeepsTheMode) {
    TempDir dir;
    const fs::path real = WriteFile(dir / "store" / "real.plist", "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_symlink("store/real.plist", dir / "link.plist");
    Write(dir / "link.plist", "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.plist"));
    EXPECT_EQ(FileItem(real).ReadAll(), "new");
    EXPECT_EQ(modeOf(real), 0640u);

    // A link to a file that does not exist yet makes that file.
    fs::create_symlink("store/later.plist", dir / "later.plist");
    Write(dir / "later.plist", "first");
    EXPECT_TRUE(fs::is_symlink(dir / "later.plist"));
    EXPECT_EQ(FileItem(dir / "store" / "later.plist").ReadAll(), "first");

    // A new file gets what the umask leaves of 0666.
    const mode_t mask = ::umask(022);
    Write(dir / "new.plist", "x");
    ::umask(mask);
    EXPECT_EQ(modeOf(dir / "new.plist"), 0644u);
}

// A socket bound at path, closed again: the node stays.
void makeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Only a regular file is replaced: a user who exports onto a named pipe or a device means its
// reader, not a new file in its place (as root, /dev/null would be gone).
TEST(AtomicFileTest, WhatCannotBeReplacedIsReportedAndLeftAsItWas) {
    TempDir dir;
    fs::create_directories(dir / "folder.plist");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    makeSocket(dir / "socket");
    fs::create_symlink("pipe", dir / "to-pipe");
    const struct {
        const char* name;
        fs::path file;
        int err;
        const char* says;
    } cases[] = {
        {"a missing folder", dir / "missing" / "x.plist", ENOENT, "No such file"},
        {"a folder", dir / "folder.plist", EISDIR, "a folder"},
        {"a named pipe", dir / "pipe", EINVAL, "a named pipe, not a regular file"},
        {"a link to a named pipe", dir / "to-pipe", EINVAL, "a named pipe"},
        {"a socket", dir / "socket", EINVAL, "a socket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Write(c.file, "x");
            ADD_FAILURE() << "no error reported";
        } catch (const IOException& e) {
            EXPECT_EQ(e.ErrorNumber(), c.err);
            EXPECT_NE(e.Message().find(c.file.string()), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
    }
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat((dir / "socket").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_TRUE(fs::is_directory(dir / "folder.plist"));
    // Nothing left behind.
    EXPECT_EQ(namesIn(dir.Path()),
              (std::vector<std::string>{"folder.plist", "pipe", "socket", "to-pipe"}));
}

// A program's own file is never written through a link, whatever is at its name or in its
// folder's place: a link planted there cannot make the program replace another file.
TEST(AtomicFileTest, WriteOwnReplacesLinksAndRefusesALinkedFolder) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> plant;
        int err;  // 0: written
    };
    const std::vector<Case> cases = {
        {"a link to another file",
         [](const fs::path& d) { fs::create_symlink(d / "victim", d / "own" / "data"); }, 0},
        {"a link to where a file would be made",
         [](const fs::path& d) { fs::create_symlink(d / "made", d / "own" / "data"); }, 0},
        {"a named pipe", [](const fs::path& d) { ::mkfifo((d / "own" / "data").c_str(), 0600); },
         0},
        {"a folder", [](const fs::path& d) { fs::create_directory(d / "own" / "data"); }, EISDIR},
        {"the folder a link to another folder",
         [](const fs::path& d) {
             fs::remove(d / "own");
             fs::create_directory_symlink(d / "elsewhere", d / "own");
         },
         ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir / "own");
        fs::create_directories(dir / "elsewhere");
        WriteFile(dir / "victim", "precious");
        c.plant(dir.Path());
        const fs::path file = dir / "own" / "data";
        try {
            WriteOwn(file, "cache");
            EXPECT_EQ(c.err, 0) << "no error reported";
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            EXPECT_EQ(FileItem(file).ReadAll(), "cache");
        } catch (const IOException& e) {
            EXPECT_EQ(e.ErrorNumber(), c.err) << e.Message();
        }
        EXPECT_EQ(FileItem(dir / "victim").ReadAll(), "precious");
        EXPECT_FALSE(fs::exists(dir / "made"));
        EXPECT_TRUE(namesIn(dir / "elsewhere").empty());
    }
}

TEST(AtomicFileTest, KeepAsideNeverReplacesAndReportsAFailedRename) {
    TempDir dir;
    const fs::path file = WriteFile(dir / "prefs.plist", "damaged 1");
    const fs::path first = KeepAside(file);
    WriteFile(file, "damaged 2");
    const fs::path second = KeepAside(file);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.filename().string().starts_with("prefs.plist.damaged-")) << first;
    EXPECT_EQ(FileItem(first).ReadAll(), "damaged 1");
    EXPECT_EQ(FileItem(second).ReadAll(), "damaged 2");
    EXPECT_FALSE(fs::exists(file));

    WriteFile(file, "damaged 3");
    int uses = 0;
    {
        ScopedSystemCalls scoped(failing({"rename", Fault::Rename, 1, EACCES}, uses));
        try {
            KeepAside(file);
            ADD_FAILURE() << "no error reported";
        } catch (const IOException& e) {
            EXPECT_EQ(e.ErrorNumber(), EACCES);
        }
    }
    EXPECT_EQ(FileItem(file).ReadAll(), "damaged 3");
}

// A temporary file is stale when its writer is gone: its process no longer runs, or it is older
// than any save (the number of a process long dead has been given to another since).
TEST(AtomicFileTest, SweepRemovesOnlyTheTemporariesOfDeadWriters) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string self = std::to_string(::getpid());
    const auto make = [](const fs::path& dir, const std::vector<std::string>& names) {
        for (const std::string& name : names)
            WriteFile(dir / name, "x");
        // A day and a minute old, its process running.
        const fs::path old = dir / names.front();
        fs::last_write_time(
            old, fs::last_write_time(old) - std::chrono::hours(24) - std::chrono::minutes(1));
    };

    TempDir dir;
    const std::string dead = ".prefs.plist.tmp-" + std::to_string(child) + "-1";
    const std::string alive = ".prefs.plist.tmp-" + self + "-1";
    make(dir.Path(), {".prefs.plist.tmp-" + self + "-2", dead, alive, ".prefs.plist.tmp-x-1",
                      ".other.plist.tmp-1-1", "prefs.plist"});
    RemoveStaleTemporaries(dir / "prefs.plist");
    std::vector<std::string> expected = {".other.plist.tmp-1-1", alive, ".prefs.plist.tmp-x-1",
                                         "prefs.plist"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.Path()), expected);

    // Every file of a folder with a given extension at once (a cache folder).
    TempDir cache;
    const std::string live = ".b.catalogues.tmp-" + self + "-1";
    make(cache.Path(),
         {".c.catalogues.tmp-" + self + "-1", ".a.catalogues.tmp-" + std::to_string(child) + "-7",
          live, "a.catalogues", ".x.other.tmp-" + std::to_string(child) + "-1"});
    EXPECT_EQ(RemoveStaleTemporariesIn(cache.Path(), ".catalogues"), 2u);
    expected = {".x.other.tmp-" + std::to_string(child) + "-1", live, "a.catalogues"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(cache.Path()), expected);
}

}  // namespace
}  // namespace verbarium::AtomicFile
