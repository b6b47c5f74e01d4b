#include "platform/FileItem.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>

#include "platform/Exceptions.h"
#include "support/Fixtures.h"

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

}  // namespace
}  // namespace verbarium
