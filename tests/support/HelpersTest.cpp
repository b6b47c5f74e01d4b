/*
 * Checks the small text, file name, date and path helpers against literal results. The first two
 * tests walk tables of cases and print the inputs of a failing row; the others call a helper
 * directly on values they build themselves. Nil is treated in two ways: a nil array reads as an
 * empty list, while a nil file item raises NilObjectException.
 */
#include "support/Helpers.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/FileItem.h"

namespace verbarium {
namespace {

// A suffix longer than the text must not match, as with "s" and ".strings", and an empty suffix
// matches even empty text.
TEST(HelpersTest, EndsInIgnoresCaseAndCountsCharacters) {
    struct Case {
        const char* text;
        const char* suffix;
        bool expected;
    } const cases[] = {
        {"Localizable.strings", ".STRINGS", true},
        {"s", ".strings", false},
        {"anything", "", true},
        {"", "", true},
        {"", "a", false},
        {"Finder.APP", ".app", true},
        {"Öffnen.LPROJ", "nen.lproj", true},
        {"ÖFFNEN", "öffnen", true},  // whole text, not the last 6 bytes of it
        {"x.lprojx", ".lproj", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::EndsIn(c.text, c.suffix), c.expected) << c.text << " / " << c.suffix;
    }
}

// The cut is made at the last dot, so "name." gives "name". A dot in first place separates
// nothing: ".DS_Store" and "." stay whole, while ".x.y" still loses its ".y".
TEST(HelpersTest, NameWithoutExtensionDropsOnlyTheLastPart) {
    const std::pair<const char*, const char*> cases[] = {
        {".DS_Store", ".DS_Store"},
        {"Main.storyboardc", "Main"},
        {"archive.tar.gz", "archive.tar"},
        {"README", "README"},
        {"Base.lproj", "Base"},
        {"name.", "name"},
        {".x.y", ".x"},
        {"", ""},
        {".", "."},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(Files::NameWithoutExtension(name), expected) << name;
    }
    // The dot in the folder name "a.b" must not matter, as the item's own name is what gets cut.
    EXPECT_EQ(Files::NameWithoutExtension(FileItem::FromPath("/a.b/Localizable.strings")),
              "Localizable");
    EXPECT_THROW(Files::NameWithoutExtension(std::shared_ptr<FileItem>()), NilObjectException);
}

TEST(HelpersTest, StringValuesOfNilAndOfMixedValues) {
    EXPECT_TRUE(Helpers::StringValues(std::shared_ptr<Array>()).empty());
    EXPECT_TRUE(Helpers::StringValues(MakeArray({})).empty());
    // A nil value turns into empty text instead of being dropped, so the result keeps one string
    // per element.
    const auto values =
        Helpers::StringValues(MakeArray({Value("de"), Value(3), Value(), Value(true)}));
    EXPECT_EQ(values, (std::vector<std::string>{"de", "3", "", "True"}));
}

TEST(HelpersTest, ClearTimeKeepsTheDate) {
    DateTime d(2024, 5, 1, 13, 45, 7, 2.0);
    EXPECT_FALSE(Helpers::IsClearedTime(d));
    Helpers::ClearTime(d);
    EXPECT_TRUE(Helpers::IsClearedTime(d));
    EXPECT_EQ(d.SQLDateTime(), "2024-05-01 00:00:00");
    EXPECT_EQ(Helpers::TAB(), "\t");
}

TEST(HelpersTest, PosixPathsRoundTripForItemsThatNeedNotExist) {
    // The item comes from the path text alone, and the space in the name has to come back
    // unescaped.
    auto item = Helpers::GetFolderItemFromPOSIXPath("/no/such/folder/Some App.app");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->Exists());
    EXPECT_EQ(Helpers::POSIXPath(item), "/no/such/folder/Some App.app");
    EXPECT_THROW(Helpers::POSIXPath(nullptr), NilObjectException);
}

}  // namespace
}  // namespace verbarium
