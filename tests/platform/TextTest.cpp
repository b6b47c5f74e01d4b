#include "platform/Text.h"

#include <gtest/gtest.h>

#include "platform/XmlText.h"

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
        {"two-and-three-byte-forms", std::string("\xE9\0\xAC\x20", 4), false,
         "\xC3\xA9\xE2\x82\xAC"},
        {"surrogate-pair-be", std::string("\xD8\x3D\xDE\x00", 4), true, "\xF0\x9F\x98\x80"},
        {"high-surrogate-last", std::string("a\0\x3D\xD8", 4), false, "a\xEF\xBF\xBD"},
        // The longest output there can be for its length: three bytes per unit and for the odd
        // byte.
        {"widest-output", std::string("\x20\xAC\x20\xAC\x20", 5), true,
         "\xE2\x82\xAC\xE2\x82\xAC\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::Utf16ToUtf8(c.bytes, c.bigEndian), c.expected) << c.name;
    }
}

// Each invalid sequence gives one U+FFFD for its first byte only; reading goes on at the next byte,
// so its other bytes are read again on their own.
TEST(TextTest, SanitizeReplacesTheFirstByteOfEachInvalidSequence) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        // The smallest and largest of each length are valid.
        {"\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
         "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        // Overlong forms.
        {"\xC0\x80", r + r},
        {"\xC1\xBF", r + r},
        {"\xE0\x9F\xBF", r + r + r},
        {"\xF0\x8F\xBF\xBF", r + r + r + r},
        // Surrogates and values beyond U+10FFFF.
        {"\xED\xA0\x80", r + r + r},
        {"\xF4\x90\x80\x80", r + r + r + r},
        {"\xF5\x80\x80\x80", r + r + r + r},
        // Bytes that never start a sequence.
        {"\x80\xBF\xF8\xFF", r + r + r + r},
        // Truncated, at the end and before a byte that does not continue it.
        {"\xE2\x82", r + r},
        {"\xF0\x9F\x98!", r + r + r + "!"},
        // After and inside a long ASCII run, which is passed in whole words.
        {"0123456789abcdef\xFF", "0123456789abcdef" + r},
        {"01234567\xC3\xA4"
         "89abcdef\xFFxyz",
         "01234567\xC3\xA4"
         "89abcdef" +
             r + "xyz"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(Text::Sanitize(bytes), expected) << bytes;
        EXPECT_EQ(Text::IsValidUtf8(bytes), bytes == expected) << bytes;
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

// A piece of a file quoted in a message stays on one line and gives a terminal nothing to act on:
// control characters (C1 too) become escapes, bytes that are not UTF-8 U+FFFD, everything else (a
// backslash, UTF-8 whose bytes look like C1 controls) stays as it is.
TEST(TextTest, EscapeControlsKeepsAMessageOnOneLine) {
    struct Case {
        std::string in;
        std::string out;
    } const cases[] = {
        {"plain", "plain"},
        {std::string("a\0b", 3), "a\\0b"},
        {"line\nbreak\r\ttab", "line\\nbreak\\r\\ttab"},
        {"\x1B[0m\x7F", "\\u001B[0m\\u007F"},
        {"back\\slash \xC3\xA4", "back\\slash \xC3\xA4"},
        {"\x1B]0;title\x07\x1B[2J", "\\u001B]0;title\\u0007\\u001B[2J"},
        {"csi \xC2\x9B"
         "2J nel \xC2\x85",
         "csi \\u009B2J nel \\u0085"},
        {"\xC4\x81\xC2\xA0", "\xC4\x81\xC2\xA0"},  // a-macron, no-break space
        {"bad \xFF\xC2 end", "bad \xEF\xBF\xBD\xEF\xBF\xBD end"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text::EscapeControls(c.in), c.out) << c.in;
}

// One escaping for every XML document the system writes: markup escaped, references for the
// controls XML holds (DEL, C1) and for what attribute normalisation would change, and U+FFFD for
// what XML 1.0 cannot hold at all.
TEST(XmlTextTest, EscapesMarkupAndReplacesWhatXmlCannotHold) {
    using XmlText::Context;
    struct Case {
        std::string in;
        std::string content;
        std::string attribute;
        std::size_t unrepresentable;
    } const cases[] = {
        {"a & b <c> \"q\" 'a'", "a &amp; b &lt;c&gt; \"q\" 'a'",
         "a &amp; b &lt;c&gt; &quot;q&quot; &apos;a&apos;", std::string::npos},
        {"tab\tline\ncr\r", "tab\tline\ncr&#13;", "tab&#9;line&#10;cr&#13;", std::string::npos},
        {"del\x7F c1\xC2\x85", "del&#x7F; c1&#x85;", "del&#x7F; c1&#x85;", std::string::npos},
        {std::string("nul\0", 4), "nul\xEF\xBF\xBD", "nul\xEF\xBF\xBD", 3},
        {"esc\x1B[2J", "esc\xEF\xBF\xBD[2J", "esc\xEF\xBF\xBD[2J", 3},
        {"bad\xFF", "bad\xEF\xBF\xBD", "bad\xEF\xBF\xBD", 3},
        {"lone surrogate \xED\xB0\x80", "lone surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         "lone surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 15},
        {"nonchar \xEF\xBF\xBE", "nonchar \xEF\xBF\xBD", "nonchar \xEF\xBF\xBD", 8},
        {"kept \xEF\xBF\xBD \xF0\x9F\x98\x80", "kept \xEF\xBF\xBD \xF0\x9F\x98\x80",
         "kept \xEF\xBF\xBD \xF0\x9F\x98\x80", std::string::npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text::EscapeControls(c.in));
        EXPECT_EQ(XmlText::Escape(c.in), c.content);
        EXPECT_EQ(XmlText::Escape(c.in, Context::Attribute), c.attribute);
        EXPECT_EQ(XmlText::FindUnrepresentable(c.in), c.unrepresentable);
    }
    EXPECT_EQ(XmlText::DescribeAt("a\x01", 1), "U+0001");
    EXPECT_EQ(XmlText::DescribeAt("a\xFF", 1), "the byte 0xFF");
}

}  // namespace
}  // namespace verbarium
