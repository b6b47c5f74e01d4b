#include "platform/AtomicFile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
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
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        const fs::path file = WriteFile(dir / "prefs.plist", "old");
        int uses = 0;
        {
            ScopedSystemCalls scoped(failing(fault, uses));
            try {
                Write(file, big);
                ADD_FAILURE() << "no error reported";
            } catch (const IOException& e) {
                EXPECT_EQ(e.ErrorNumber(), fault.err);
                EXPECT_NE(e.Message().find(file.string()), std::string::npos) << e.Message();
            }
        }
        EXPECT_EQ(FileItem(file).ReadAll(), "old");
        EXPECT_EQ(namesIn(dir.Path()), std::vector<std::string>{"prefs.plist"});
    }
}

TEST(AtomicFileTest, RetriesInterruptedWritesAndReportsAnUnflushedFolder) {
    TempDir dir;
    const fs::path file = WriteFile(dir / "prefs.plist", "old");
    int uses = 0;
    {
        ScopedSystemCalls scoped(failing({"interrupted", Fault::Write, 1, EINTR}, uses));
        Write(file, "new");
    }
    EXPECT_EQ(FileItem(file).ReadAll(), "new");

    // The second flush is the folder's: the new file is in place, but the save is not durable.
    uses = 0;
    {
        ScopedSystemCalls scoped(failing({"folder", Fault::Fsync, 2, EIO}, uses));
        try {
            Write(file, "newer");
            ADD_FAILURE() << "no error reported";
        } catch (const IOException& e) {
            EXPECT_EQ(e.ErrorNumber(), EIO);
        }
    }
    EXPECT_EQ(FileItem(file).ReadAll(), "newer");
    EXPECT_EQ(namesIn(dir.Path()), std::vector<std::string>{"prefs.plist"});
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

TEST(AtomicFileTest, WhatCannotBeReplacedIsReported) {
    TempDir dir;
    fs::create_directories(dir / "folder.plist");
    const struct {
        fs::path file;
        int err;
    } cases[] = {
        {dir / "missing" / "x.plist", ENOENT},
        {dir / "folder.plist", EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        try {
            Write(c.file, "x");
            ADD_FAILURE() << "no error reported";
        } catch (const IOException& e) {
            EXPECT_EQ(e.ErrorNumber(), c.err);
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.plist"));
    EXPECT_EQ(namesIn(dir.Path()), std::vector<std::string>{"folder.plist"});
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

TEST(AtomicFileTest, SweepRemovesOnlyTheTemporariesOfDeadWriters) {
    TempDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = ".prefs.plist.tmp-" + std::to_string(child) + "-1";
    const std::string alive = ".prefs.plist.tmp-" + std::to_string(::getpid()) + "-1";
    for (const std::string& name :
         {dead, alive, std::string(".prefs.plist.tmp-x-1"), std::string(".other.plist.tmp-1-1"),
          std::string("prefs.plist")})
        WriteFile(dir / name, "x");
    RemoveStaleTemporaries(dir / "prefs.plist");
    std::vector<std::string> expected = {".other.plist.tmp-1-1", alive, ".prefs.plist.tmp-x-1",
                                         "prefs.plist"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.Path()), expected);
}

}  // namespace
}  // namespace verbarium::AtomicFile
