#include "platform/FileItem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "platform/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesPermissions.h"

namespace verbarium {
namespace {

using fixtures::TempDir;
using fixtures::WriteFile;

TEST(FileItemTest, ListsChildrenSortedFromOne) {
    TempDir tmp;
    WriteFile(tmp / "b.txt", "b");
    WriteFile(tmp / "B.txt", "B");
    WriteFile(tmp / "a/x", "x");
    FileItem dir(tmp.Path());
    ASSERT_EQ(dir.Count(), 3);
    EXPECT_EQ(dir.Child(1)->Name(), "B.txt");
    EXPECT_EQ(dir.Child(2)->Name(), "a");
    EXPECT_EQ(dir.Child(3)->Name(), "b.txt");
    EXPECT_EQ(dir.Child(0), nullptr);
    EXPECT_EQ(dir.Child(4), nullptr);
    EXPECT_EQ(dir.Child(2)->Child(1)->Parent()->NativePath(), (tmp / "a").string());
    EXPECT_EQ(FileItem("/").Parent(), nullptr);
    EXPECT_EQ(FileItem(tmp / "missing").Count(), 0);
}

TEST(FileItemTest, RecognisesBundles) {
    TempDir tmp;
    std::filesystem::create_directories(tmp / "Finder.APP");
    std::filesystem::create_directories(tmp / "CoreTypes.bundle");
    WriteFile(tmp / "Plain/Contents/Info.plist", "<plist/>");
    std::filesystem::create_directories(tmp / "Other");
    WriteFile(tmp / "file.app", "not a folder");
    EXPECT_TRUE(FileItem(tmp / "Finder.APP").IsBundle());
    EXPECT_TRUE(FileItem(tmp / "CoreTypes.bundle").IsBundle());
    EXPECT_TRUE(FileItem(tmp / "Plain").IsBundle());
    EXPECT_FALSE(FileItem(tmp / "Other").IsBundle());
    EXPECT_FALSE(FileItem(tmp / "file.app").IsBundle());
}

TEST(FileItemTest, ReadingNeverBlocksOnSpecialFiles) {
    TempDir tmp;
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(tmp / "dir");
    EXPECT_THROW(FileItem(tmp / "fifo").ReadAll(), IOException);
    EXPECT_THROW(FileItem(tmp / "dir").ReadPrefix(6), IOException);
    FileItem missing(tmp / "missing");
    EXPECT_THROW(missing.ReadAll(), IOException);
    EXPECT_EQ(missing.LastErrorCode(), ENOENT);
    WriteFile(tmp / "f", "bplist00...");
    EXPECT_EQ(FileItem(tmp / "f").ReadPrefix(6), "bplist");
}

// One buffer serves many files: each read gives exactly that file's bytes, whether the buffer
// grows for it or holds more than it from an earlier, larger file.
TEST(FileItemTest, ReadsFilesInTurnIntoOneBuffer) {
    TempDir tmp;
    const std::string large(100000, 'x');
    WriteFile(tmp / "small", "abc");
    WriteFile(tmp / "large", large);
    WriteFile(tmp / "empty", "");
    std::string buffer;
    EXPECT_EQ(FileItem(tmp / "small").ReadAllInto(buffer), "abc");
    EXPECT_EQ(FileItem(tmp / "large").ReadAllInto(buffer), large);
    EXPECT_EQ(FileItem(tmp / "small").ReadAllInto(buffer), "abc");
    EXPECT_EQ(FileItem(tmp / "empty").ReadAllInto(buffer), "");
    EXPECT_THROW(FileItem(tmp / "missing").ReadAllInto(buffer), IOException);
}

// The listing's own account of folders and files, links followed only when asked.
TEST(FileItemTest, ChildrenKnowWhetherTheyAreFolders) {
    TempDir tmp;
    WriteFile(tmp / "folder/x", "x");
    WriteFile(tmp / "file", "f");
    std::filesystem::create_directory_symlink(tmp / "folder", tmp / "link-to-folder");
    std::filesystem::create_symlink(tmp / "file", tmp / "link-to-file");
    std::filesystem::create_symlink(tmp / "nowhere", tmp / "dangling");
    FileItem dir(tmp.Path());
    std::map<std::string, bool> folders;
    for (std::int64_t i = 1; i <= dir.Count(); ++i)
        folders[dir.Child(i)->Name()] = dir.Child(i)->IsFolder();
    const std::map<std::string, bool> expected = {{"dangling", false},
                                                  {"file", false},
                                                  {"folder", true},
                                                  {"link-to-file", false},
                                                  {"link-to-folder", true}};
    EXPECT_EQ(folders, expected);
}

// Sets file's modification time to when (nanoseconds), as a program restoring it would.
void setModified(const std::filesystem::path& file, std::int64_t when) {
    const timespec times[2] = {{0, UTIME_OMIT}, {when / 1000000000, when % 1000000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A stamp tells a file apart from one that merely looks like it: the same size and modification
// time, but written in place or put in its place.
TEST(FileItemTest, AStampTellsAFileChangedBehindItsTimeApart) {
    struct Change {
        const char* name;
        std::function<void(const std::filesystem::path& file)> make;
        bool differs;
    };
    const std::vector<Change> changes = {
        {"nothing", [](const std::filesystem::path&) {}, false},
        {"read again", [](const std::filesystem::path& f) { FileItem(f).ReadAll(); }, false},
        {"written in place, time given back",
         [](const std::filesystem::path& f) {
             const auto before = FileItem::StampOf(f);
             WriteFile(f, "bbbb");
             setModified(f, before.Modified);
         },
         true},
        {"another file renamed over it, same size and time",
         [](const std::filesystem::path& f) {
             const auto before = FileItem::StampOf(f);
             const auto other = WriteFile(f.string() + ".new", "cccc");
             setModified(other, before.Modified);
             std::filesystem::rename(other, f);
         },
         true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TempDir tmp;
        const auto file = WriteFile(tmp / "f.strings", "aaaa");
        const FileItem::Stamp before = FileItem::StampOf(file);
        // Change times are as fine as the clock: a change within the same tick would not show.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        change.make(file);
        const FileItem::Stamp after = FileItem::StampOf(file);
        EXPECT_EQ(after.Size, before.Size);
        EXPECT_EQ(after.Modified, before.Modified);
        EXPECT_EQ(after != before, change.differs);
    }
}

// A folder that cannot be listed is an answer of its own, told to the observer and noted by a
// collector, not an empty listing; once readable it lists differently.
TEST(FileItemTest, AFolderThatCannotBeListedSaysSo) {
    TempDir tmp;
    WriteFile(tmp / "locked/de.strings", "x");
    std::filesystem::permissions(tmp / "locked", std::filesystem::perms::none);
    struct Listings : FileItem::Observer {
        std::vector<std::string> seen;
        void Listed(const FileItem& folder) override { seen.push_back(folder.ListingSignature()); }
        void Read(const FileItem&, const FileItem::Stamp&) override {}
        void Probed(const std::filesystem::path&) override {}
    } observer;
    std::string locked;
    {
        fixtures::ObeyingPermissions obeying;
        if (!obeying.Holds())
            GTEST_SKIP() << "cannot make a folder unreadable here";
        FileItem::ScopedObserver scope(&observer);
        FileItem::ListingErrors errors;
        FileItem folder(tmp / "locked");
        EXPECT_EQ(folder.Count(), 0);
        FileItem(tmp / "locked/inner").Count();
        ASSERT_EQ(errors.Failures().size(), 2u);
        EXPECT_EQ(errors.Failures()[0].Path, (tmp / "locked").string());
        EXPECT_EQ(errors.Failures()[0].Error, EACCES);
        EXPECT_EQ(errors.Failures()[0].Message(),
                  "Can't list folder: " + (tmp / "locked").string() + " (Permission denied)");
        ASSERT_EQ(observer.seen.size(), 2u);
        locked = folder.ListingSignature();
        EXPECT_EQ(observer.seen[0], locked);
    }
    std::filesystem::permissions(tmp / "locked", std::filesystem::perms::owner_all);
    EXPECT_NE(FileItem(tmp / "locked").ListingSignature(), locked);
    // A missing folder or a file lists nothing, and is no error.
    FileItem::ListingErrors errors;
    FileItem(tmp / "missing").Count();
    FileItem(tmp / "locked/de.strings").Count();
    EXPECT_TRUE(errors.Failures().empty());
}

}  // namespace
}  // namespace verbarium
