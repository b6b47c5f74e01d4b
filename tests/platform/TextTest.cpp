#include "platform/Text.h"

#include <gtest/gtest.h>

namespace verbarium {
namespace {

TEST(TextTest, CaseFoldingCoversMoreThanAscii) {
    EXPECT_TRUE(Text::Contains("Öffnen", "ÖFFNEN"));
    EXPECT_TRUE(Text::Contains("Open Recent", "open"));
    EXPECT_TRUE(Text::Equals("ΣΟΦΊΑ", "σοφία"));
    // Full case folding: the sharp s folds to "ss", so these are one key.
    EXPECT_TRUE(Text::Equals("Straße", "STRASSE"));
    // Composed and decomposed forms of one letter compare equal.
    EXPECT_TRUE(Text::Equals("caf\xC3\xA9", "cafe\xCC\x81"));
    EXPECT_FALSE(Text::Equals("Save", "Save As"));
    EXPECT_LT(Text::Compare("apple", "Banana"), 0);
}

TEST(TextTest, EmptyNeedleOccursEverywhere) {
    EXPECT_TRUE(Text::Contains("", ""));
    EXPECT_TRUE(Text::Contains("abc", ""));
    EXPECT_FALSE(Text::Contains("", "a"));
}

TEST(TextTest, TrimRemovesUnicodeWhiteSpace) {
    EXPECT_EQ(Text::Trim(" \t\r\n\xC2\xA0"
                         "a b\xE3\x80\x80 "),
              "a b");
    EXPECT_EQ(Text::Trim("   "), "");
}

struct Utf16Case {
    const char* name;
    std::string bytes;
    bool bigEndian;
    std::string expected;
};

TEST(TextTest, Utf16NeverFails) {
    const Utf16Case cases[] = {
        {"plain-le", std::string("a\0b\0", 4), false, "ab"},
        {"plain-be", std::string("\0a\0b", 4), true, "ab"},
        {"surrogate-pair", std::string("\x3D\xD8\x00\xDE", 4), false, "\xF0\x9F\x98\x80"},
        {"lone-high-surrogate",
         std::string("\x3D\xD8"
                     "a\0",
                     4),
         false,
         "\xEF\xBF\xBD"
         "a"},
        {"lone-low-surrogate", std::string("\x00\xDE", 2), false, "\xEF\xBF\xBD"},
        {"odd-trailing-byte", std::string("a\0b", 3), false, "a\xEF\xBF\xBD"},
        {"empty", std::string(), false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::Utf16ToUtf8(c.bytes, c.bigEndian), c.expected) << c.name;
    }
}

TEST(TextTest, InvalidUtf8IsReplacedNotRejected) {
    EXPECT_EQ(Text::Sanitize("a\xFF"
                             "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Text::Sanitize("\xC3"), "\xEF\xBF\xBD");
    EXPECT_EQ(Text::Length("a\xC3\xA4\xF0\x9F\x98\x80"), 3u);
    EXPECT_TRUE(Text::Contains("x\xFFyz", "YZ"));
}

}  // namespace
}  // namespace verbarium
