/*
 * Builds small MO files in memory and checks what Formats::ReadMo makes of them: one table with
 * the translations and one with the source texts under the same keys. With a default Source the
 * reader is strict and raises a CustomException on bad input; with Tolerant set it repairs text
 * and accepts repeated keys. The tests cover byte order, system-dependent strings, character sets,
 * malformed files and the order of keys.
 */
#include "catalogue/formats/MoReader.h"

#include <gtest/gtest.h>

#include "support/Exceptions.h"
#include "support/FixturesLinux.h"

namespace verbarium {
namespace {

using fixtures::MoFile;
using fixtures::MoHeader;

// The marker makes a missing key fail differently from a key with an empty value.
std::string entry(const Formats::Table& t, const std::string& key) {
    const auto v = t.Entries->Find(key);
    return v ? std::string(*v) : "<absent>";
}

// The plural entries need explicit lengths, since a string built from a plain literal would end at
// the embedded zero byte: 7 + 1 + 8 = 16 for the source and 8 + 1 + 10 = 19 for the translation.
MoFile sample() {
    MoFile mo;
    mo.Messages = {
        {"", MoHeader()},
        {"Open", "Öffnen"},
        {"open", "öffnen"},
        {std::string("menu\x04") + "Open", "Ö_ffnen"},
        {std::string("%d file\0%d files", 16), std::string("%d Datei\0%d Dateien", 19)},
    };
    return mo;
}

TEST(MoReaderTest, ReadsMessagesContextsPluralsAndSourcesInEitherByteOrder) {
    for (const bool big : {false, true}) {
        MoFile mo = sample();
        mo.BigEndian = big;
        const auto tables = Formats::ReadMo(mo.Bytes(), {});
        ASSERT_EQ(tables.size(), 2u);
        const Formats::Table& t = tables[0];
        EXPECT_EQ(t.Lang, "");
        EXPECT_EQ(t.Context, "messages");
        EXPECT_FALSE(t.SourceText);
        // The header is no message; keys that differ in case are two.
        EXPECT_EQ(t.Entries->Count(), 4u);
        EXPECT_EQ(entry(t, "Open"), "Öffnen");
        EXPECT_EQ(entry(t, "open"), "öffnen");
        EXPECT_EQ(entry(t, "menu\x04Open"), "Ö_ffnen");
        // The singular alone is the key, and the plural forms are joined with a line break in
        // place of the zero byte.
        EXPECT_EQ(entry(t, "%d file"), "%d Datei\n%d Dateien");
        // The second table has the same keys but holds the source text as value: the context is
        // gone from it, and plural forms are joined as in the first.
        const Formats::Table& s = tables[1];
        EXPECT_TRUE(s.SourceText);
        EXPECT_EQ(entry(s, "menu\x04Open"), "Open");
        EXPECT_EQ(entry(s, "%d file"), "%d file\n%d files");
    }
}

TEST(MoReaderTest, SystemDependentStringsReadAsMsgunfmtWritesThem) {
    // The upper 16 bits are the major revision and the lower ones the minor: 0.1 and 1.1. Minor
    // revision 1 is what brings in system-dependent strings.
    for (const unsigned revision : {0x00000001u, 0x00010001u}) {
        MoFile mo;
        mo.Revision = revision;
        mo.Messages = {{"", MoHeader()}};
        mo.Segments = {"PRIu64", "I"};
        // Each string is a list of fixed pieces and a list of segment numbers set between them.
        // "%", segment 0 and " files" give "%<PRIu64> files"; "y %", segment 1 and "d" give "y
        // %Id", as the segment "I" is written without angle brackets.
        mo.Sysdep = {{{{"%", " files"}, {0}}, {{"%", " Dateien"}, {0}}},
                     {{{"x %d"}, {}}, {{"y %", "d"}, {1}}}};
        const auto tables = Formats::ReadMo(mo.Bytes(), {});
        EXPECT_EQ(entry(tables[0], "%<PRIu64> files"), "%<PRIu64> Dateien");
        EXPECT_EQ(entry(tables[0], "x %d"), "y %Id");
    }
}

TEST(MoReaderTest, ConvertsTheHeadersCharset) {
    // The ISO-8859-1 text is split into two literals because a hex escape takes in all hex digits
    // after it, so the two f's would otherwise become part of it.
    struct Case {
        const char* charset;
        std::string id, str, expected;
    } const cases[] = {
        {"ISO-8859-1", "Open",
         "\xd6"
         "ffnen",
         "Öffnen"},
        {"EUC-JP", "Open", "\xb3\xab\xa4\xaf", "開く"},
        {"EUC-KR", "Open", "\xbf\xad\xb1\xe2", "열기"},
    };
    for (const Case& c : cases) {
        MoFile mo;
        mo.Messages = {{"", MoHeader(c.charset)}, {c.id, c.str}};
        EXPECT_EQ(entry(Formats::ReadMo(mo.Bytes(), {})[0], c.id), c.expected) << c.charset;
    }
}

// Each malformed file raises a CustomException that says what is wrong; none crashes or hangs.
TEST(MoReaderTest, MalformedFilesRaiseClearErrors) {
    const std::string good = sample().Bytes();
    // Overwrites four bytes with v, lowest byte first, which fits only a little-endian file.
    // Offsets 0, 4, 8 and 12 are the magic number, the revision, the message count and the
    // position of the source table. The header is seven words, 28 bytes, and a table entry is a
    // length and an offset, so 28 + 8 and 28 + 12 hit the second entry's length and offset.
    auto patched = [&](std::size_t at, std::uint32_t v) {
        std::string b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
        return b;
    };
    MoFile badCharset;
    badCharset.Messages = {{"", MoHeader("NO-SUCH-CHARSET")}, {"a", "b"}};
    MoFile badBytes;
    badBytes.Messages = {{"", MoHeader("UTF-8")}, {"a", "\xff\xfe"}};
    MoFile badSegment;
    badSegment.Revision = 1;
    badSegment.Segments = {"PRIu64"};
    badSegment.Sysdep = {{{{"%", "x"}, {7}}, {{"y"}, {}}}};
    struct Case {
        const char* name;
        std::string bytes;
        // A part of the expected message, so the wording around it may change. Another exception
        // type is not caught here and fails the test.
        const char* says;
    } const cases[] = {
        {"empty", "", "too short"},
        {"truncated header", good.substr(0, 20), "too short"},
        {"bad magic", patched(0, 0x12345678), "bad magic"},
        {"revision 2", patched(4, 0x00020000), "revision 2.0"},
        {"huge count", patched(8, 0xfffffff0), "runs past the end"},
        {"table past the end", patched(12, 0xffffff00), "runs past the end"},
        {"string past the end", patched(28 + 8, 0x7fffffff), "past the end"},
        {"offset past the end", patched(28 + 12, 0xfffffff0), "past the end"},
        {"truncated strings", good.substr(0, good.size() - 3), "past the end of the file or not"},
        {"unknown charset", badCharset.Bytes(), "Unknown charset"},
        {"invalid UTF-8", badBytes.Bytes(), "not valid UTF-8"},
        {"segment out of range", badSegment.Bytes(), "names segment 7 of 1"},
    };
    for (const Case& c : cases) {
        try {
            Formats::ReadMo(c.bytes, {});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CustomException& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << c.name << ": " << e.Message();
        }
    }
}

// msgfmt writes the msgids sorted, and the reader takes sorted keys without looking them up; a
// file in another order, a key repeated or texts that only become equal once made valid are
// still told apart, and each key is found at its own entry.
TEST(MoReaderTest, KeysStayDistinctWhateverTheOrderOfTheFile) {
    using Messages = std::vector<fixtures::MoMessage>;
    struct Case {
        const char* name;
        Messages messages;
        std::vector<fixtures::MoSysdepMessage> sysdep;
        // Keys and values read tolerantly; empty when even that is refused.
        std::vector<std::pair<std::string, std::string>> tolerant;
        // True where two messages end up with the same key: strict mode refuses such a file, while
        // tolerant mode keeps one entry.
        bool strictFails;
    } const cases[] = {
        {"sorted",
         {{"a", "1"}, {"b", "2"}, {"c", "3"}},
         {},
         {{"a", "1"}, {"b", "2"}, {"c", "3"}},
         false},
        {"unsorted",
         {{"c", "3"}, {"a", "1"}, {"b", "2"}},
         {},
         {{"c", "3"}, {"a", "1"}, {"b", "2"}},
         false},
        {"repeated next to itself",
         {{"a", "1"}, {"a", "2"}, {"b", "3"}},
         {},
         {{"a", "2"}, {"b", "3"}},
         true},
        {"repeated after the order breaks",
         {{"a", "1"}, {"c", "2"}, {"b", "3"}, {"a", "4"}},
         {},
         {{"a", "4"}, {"c", "2"}, {"b", "3"}},
         true},
        {"contexts",
         {{std::string("m\x04a"), "1"}, {"a", "2"}},
         {},
         {{std::string("m\x04a"), "1"}, {"a", "2"}},
         false},
        {"equal once made valid",
         {{"x\xfe", "1"}, {"x\xff", "2"}},
         {},
         {{"x\xEF\xBF\xBD", "2"}},
         true},
        {"a system-dependent message repeats a sorted one",
         {{"a", "1"}, {"b", "2"}},
         {{{{"b"}, {}}, {{"3"}, {}}}},
         {{"a", "1"}, {"b", "3"}},
         true},
    };
    // The header message is put in front in each case. It is not counted in the tables, so the
    // expected lists leave it out.
    for (const Case& c : cases) {
        MoFile mo;
        mo.Messages = {{"", MoHeader()}};
        mo.Messages.insert(mo.Messages.end(), c.messages.begin(), c.messages.end());
        if (!c.sysdep.empty()) {
            mo.Revision = 1;
            mo.Sysdep = c.sysdep;
        }
        const std::string bytes = mo.Bytes();
        if (c.strictFails) {
            EXPECT_THROW(Formats::ReadMo(bytes, {}), CustomException) << c.name;
        } else {
            EXPECT_NO_THROW(Formats::ReadMo(bytes, {})) << c.name;
        }
        Formats::Source tolerant;
        // Both modes read the same bytes, so a difference in the result comes from this flag
        // alone.
        tolerant.Tolerant = true;
        const auto tables = Formats::ReadMo(bytes, tolerant);
        ASSERT_EQ(tables.size(), 2u) << c.name;
        const TextTable& read = *tables[0].Entries;
        const TextTable& sources = *tables[1].Entries;
        ASSERT_EQ(read.Count(), c.tolerant.size()) << c.name;
        ASSERT_EQ(sources.Count(), c.tolerant.size()) << c.name;
        // A repeated key keeps its first place but takes the last value: a=1, c=2, b=3, a=4 reads
        // as a=4, c=2, b=3. In the case of invalid bytes, "x\xfe" and "x\xff" both become x with
        // the replacement character, and the second value stays. IndexOf must lead back to the
        // same position in both tables, which checks the lookup as well as the order.
        for (std::size_t i = 0; i < c.tolerant.size(); ++i) {
            EXPECT_EQ(read.KeyAt(i), c.tolerant[i].first) << c.name;
            EXPECT_EQ(read.ValueAt(i), c.tolerant[i].second) << c.name;
            EXPECT_EQ(read.IndexOf(c.tolerant[i].first), i) << c.name;
            EXPECT_EQ(sources.IndexOf(c.tolerant[i].first), i) << c.name;
        }
    }
}

// The byte 0xff cannot occur in UTF-8. Tolerant reading puts U+FFFD, the bytes EF BF BD, in its
// place and keeps the "b" before it, where strict reading refuses the file.
TEST(MoReaderTest, ReadTolerantlyBadTextIsKeptMarked) {
    MoFile mo;
    mo.Messages = {{"", MoHeader("UTF-8")}, {"a", "b\xff"}};
    Formats::Source tolerant;
    tolerant.Tolerant = true;
    EXPECT_EQ(entry(Formats::ReadMo(mo.Bytes(), tolerant)[0], "a"), "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace verbarium
