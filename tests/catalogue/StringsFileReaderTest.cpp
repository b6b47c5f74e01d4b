/*
 * Checks the reader of strings files in its two modes. Strict parsing accepts quoted keys and
 * values, rejects keys that fold alike, and reports the place of an error in exact words. Tolerant
 * parsing, chosen by the third argument, also takes unquoted tokens, repeated keys, files cut
 * short and property lists saved under the same name. Most tests run tables of bytes through small
 * helpers that turn a result into a list of pairs or an exception into its message. The last tests
 * read files from disk, a large generated text and, where available, a directory of real data.
 */
#include "catalogue/formats/StringsFileReader.h"

#include <chrono>
#include <iostream>
#include <map>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

using fixtures::TempDir;
using fixtures::Utf16;
using fixtures::WriteFile;
using Entries = std::vector<std::pair<std::string, std::string>>;

// These texts are compared whole, so a changed word or punctuation mark in the reader's messages
// fails the tests. The duplicate message is completed by the key as the later entry spells it.
const std::string kBadEncoding = "File is not a valid text file or has unsupported encoding";
const std::string kDuplicate =
    "Duplicate Key used (keys must be case-insensitive) for use with Basalt: ";
// The UTF-8 byte-order mark, joined in front of test bytes by hand where Utf16 would add its own
// mark.
const std::string kBom8 = "\xEF\xBB\xBF";
// U+FFFD in UTF-8, which the reader puts in place of bytes it cannot decode.
const std::string kReplacement = "\xEF\xBF\xBD";

// Lists the entries by index, so comparing two lists checks their order as well as their texts.
Entries entriesOf(const TextTable& d) {
    Entries out;
    for (std::size_t i = 0; i < d.Count(); ++i)
        out.emplace_back(d.KeyAt(i), d.ValueAt(i));
    return out;
}

// The message of the CustomException that parsing raises, or "" when it returns.
std::string errorOf(std::string_view bytes) {
    // Another type of exception is not caught here and fails the calling test. A syntax error is
    // the fault of the file, so it must not ask for a stack trace.
    try {
        ParseStringsText(bytes, nullptr);
    } catch (const CustomException& e) {
        EXPECT_FALSE(e.NeedsStacktrace);
        return e.Message();
    }
    return "";
}

TEST(StringsFileReaderTest, EveryEncodingReadsTheSameEntries) {
    const std::string text = "/* Menu */\n\"Open\" = \"Öffnen\";\n\"Smile\" = \"😀\";\n";
    const Entries expected = {{"Open", "Öffnen"}, {"Smile", "😀"}};
    // The last case has no comment, uses CRLF and lacks the final ";", and must still give the
    // same two entries. The emoji needs a surrogate pair in UTF-16, so the pair has to be joined
    // again.
    const std::pair<const char*, std::string> cases[] = {
        {"utf8", text},
        {"utf8-bom", kBom8 + text},
        {"utf8-bom-blank-line-first", kBom8 + "\n\n" + text},
        {"utf8-leading-blanks", " \t\r\n" + text},
        {"utf16le-bom", Utf16(text, false)},
        {"utf16be-bom", Utf16(text, true)},
        {"utf16le-bom-crlf", Utf16("\r\n\"Open\" = \"Öffnen\";\r\n\"Smile\" = \"😀\"", false)},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_EQ(entriesOf(*ParseStringsText(bytes, nullptr)), expected) << name;
    }
}

TEST(StringsFileReaderTest, GrammarCases) {
    const std::pair<std::string, Entries> cases[] = {
        {R"("k" = "x\"y\\z\nw";)", {{"k", "x\"y\\z\nw"}}},
        {R"("k" = "\N\R\T\r\t\u0041\'";)", {{"k", "\n\r\t\r\tu0041'"}}},
        {R"("a" = "b")", {{"a", "b"}}},  // the last ";" may be missing
        {"// c\n\"a\" = \"b\"; // x\r\"c\" = \"d\"; // y\r\n\"e\" = \"f\"; // end",
         {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
        {R"(/*/ still a comment */ "a" = "b";)", {{"a", "b"}}},
        {"\"a\" /* x */ = // y\n \"b\" /**/ ;", {{"a", "b"}}},
        {"\"a\"\xC2\xA0=\xE3\x80\x80\"b\";", {{"a", "b"}}},  // no-break and ideographic spaces
        // Ideographic space first, then line separator, next line and hair space.
        {"\xE3\x80\x80\"a\"\xE2\x80\xA8=\xC2\x85\"b\"\xE2\x80\x8A;", {{"a", "b"}}},
        {"\"k\" = \"\\ä\\€\\😀\";", {{"k", "ä€😀"}}},  // an escape takes the whole character
        {"/* ä * / 😀 */ \"a\" = \"b\";", {{"a", "b"}}},
        {R"("" = "";)", {{"", ""}}},
        {R"("a;b" = "=;/*";)", {{"a;b", "=;/*"}}},
        {R"("Save" = "Sichern"; "Save As" = "Sichern unter";)",
         {{"Save", "Sichern"}, {"Save As", "Sichern unter"}}},
        {kBom8, {}},
        {"\xFF\xFE", {}},
        {"\xFE\xFF", {}},
        {"//", {}},
        // An empty file is an empty table, as one of comments only is.
        {"", {}},
        {" \t\r\n", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(entriesOf(*ParseStringsText(text, nullptr)), expected) << text;
    }
}

TEST(StringsFileReaderTest, ErrorsCarryTheExactMessage) {
    // The position is two more than the zero-based index of the offending character, while line
    // and column count from one. In "a = b;" the index is 0, which gives position 2 and column 1;
    // in the case with "c" after "b" the index is 10, which gives 12 and 11.
    const std::pair<std::string, std::string> cases[] = {
        // A first key without quotes is a syntax error where it stands, as any later one.
        {"a = b;", "Syntax error at pos 2, line 1, column 1: a = b;"},
        {"\n  CFBundleName = \"Odd\";", "Syntax error at pos 5, line 2, column 3: CFBundleNa"},
        // What is no text at all is named so.
        {"bplist00\xD1\x01\x02", kBadEncoding},
        {"\x01\x02", kBadEncoding},
        {"<?xml version=\"1.0\"?>", kBadEncoding},
        {Utf16("\"a\" = \"b\";", true, false), kBadEncoding},  // UTF-16BE without its mark
        // UTF-16LE without its mark starts with a quote byte, so it is read as UTF-8.
        {Utf16("\"a\" = \"b\";", false, false),
         // Control characters of the text are escaped, so the message stays one line.
         R"(Syntax error at pos 7, line 1, column 6: \0 \0=\0 \0"\0b)"},
        {R"("a" = "b"; "A" = "c";)", kDuplicate + "A"},
        // Full case folding: the sharp s folds to "ss", so these are one key.
        {R"("Straße" = "1"; "STRASSE" = "2";)", kDuplicate + "STRASSE"},
        {"\"a\" = \"b\" \"c\" = \"d\";",
         "Syntax error at pos 12, line 1, column 11: \"c\" = \"d\";"},
        {R"("a" = "b"; / "c")", "Syntax error at pos 13, line 1, column 12: / \"c\""},
        {"\"a\" = \"b\";\nkey = \"v\";", "Syntax error at pos 13, line 2, column 1: key = \"v\";"},
        {R"("a" == "b";)", "Syntax error at pos 7, line 1, column 6: = \"b\";"},
        {R"("a";)", "Syntax error at pos 5, line 1, column 4: ;"},
        {R"("a" "b")", "Syntax error at pos 6, line 1, column 5: \"b\""},
        {R"("a" = "b";;)", "Syntax error at pos 12, line 1, column 11: ;"},
        {R"("a" = "b" = "c";)", "Syntax error at pos 12, line 1, column 11: = \"c\";"},
        {R"("a" = /)", "Syntax error at pos 8, line 1, column 7: /"},
        // Positions count characters, whatever their size in bytes.
        {"\"ö€😀\" x", "Syntax error at pos 8, line 1, column 7: x"},
        {Utf16("\"ö€😀\" x", false), "Syntax error at pos 8, line 1, column 7: x"},
        {"\"a\xFF\" x", "Syntax error at pos 7, line 1, column 6: x"},
        {"\"a\"\xC2\xA0\xE3\x80\x80x", "Syntax error at pos 7, line 1, column 6: x"},
        // The excerpt is ten characters, however many bytes they take.
        {"\"a\" = \"b\" äöü€😀ÄÖÜ€😀xyz", "Syntax error at pos 12, line 1, column 11: äöü€😀ÄÖÜ€😀"},
        {"\"a\" \xFF\xFEz",
         "Syntax error at pos 6, line 1, column 5: " + kReplacement + kReplacement + "z"},
        // A zero-width space is not white space.
        {"\"a\"\xE2\x80\x8B= \"b\";",
         "Syntax error at pos 5, line 1, column 4: \xE2\x80\x8B= \"b\";"},
        {"\xE2\x80\x8B\"a\" = \"b\";", kBadEncoding},
        {"\"\xFF\" = \"1\"; \"\xFE\" = \"2\";", kDuplicate + kReplacement},
    };
    // The whole message is compared, so each case pins the position, the line, the column and the
    // excerpt together.
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(errorOf(text), message) << text;
    }
}

// A file cut short (a string or a comment left open, a key without its value) is an error when
// read strictly, saying where what was cut begins; tolerant reading keeps what it read.
TEST(StringsFileReaderTest, AFileCutShortIsAnErrorOnlyWhenStrict) {
    // Tolerant reading closes an open string at the end of the file and drops a lone backslash
    // there, so the entry is kept. A key that never got its value is dropped. The excerpt in the
    // strict message stops after ten characters here too, as the case of the open comment shows.
    const struct {
        std::string bytes;
        std::string strict;
        Entries tolerant;
    } cases[] = {
        {"\"a\" = \"b\n",
         "The file ends inside the string that begins at line 1, column 7: \"b\\n",
         {{"a", "b\n"}}},
        {R"("a" = "b\)",
         "The file ends inside the string that begins at line 1, column 7: \"b\\",
         {{"a", "b"}}},
        {"\"", "The file ends inside the string that begins at line 1, column 1: \"", {}},
        {"\"a\" = \"b\";\n\"c\"",
         "The file ends after the key at line 2, column 1, before its value: \"c\"",
         {{"a", "b"}}},
        {R"("a" = "b"; "c" =)",
         "The file ends after the key at line 1, column 12, before its value: \"c\" =",
         {{"a", "b"}}},
        {R"("a" = "b"; /* "c" = "d"; unclosed)",
         "The file ends inside the comment that begins at line 1, column 12: /* \"c\" = \"",
         {{"a", "b"}}},
    };
    // The same bytes go through both modes, strict first.
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.bytes), c.strict) << c.bytes;
        EXPECT_EQ(entriesOf(*ParseStringsText(c.bytes, nullptr, true)), c.tolerant) << c.bytes;
    }
    try {
        ParseStringsText("\"a\" = \"b\";\n\n  \"c\" = \"d", nullptr);
        ADD_FAILURE() << "read";
    } catch (const CustomException& e) {
        EXPECT_EQ(e.Line, 3u);
        EXPECT_EQ(e.Column, 9u);
    }
}

// UTF-16 code units as bytes, after a byte-order mark, with extra raw bytes at the end.
std::string utf16Units(std::initializer_list<char16_t> units, bool bigEndian,
                       std::string_view tail = {}) {
    // Builds the bytes from bare code units because a lone or reversed surrogate cannot be written
    // as well-formed text and then converted.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
        // Splits the unit into its high and low byte: 0xD800 becomes D8 00 in big-endian order and
        // 00 D8 in little-endian order.
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    // The tail follows as it is, so a single byte leaves half a code unit at the end.
    return out.append(tail);
}

TEST(StringsFileReaderTest, BrokenBytesNeverCrash) {
    // Undecodable UTF-8 gives one U+FFFD for each byte: the cut sequence E2 82 gives two and the
    // encoded surrogate ED A0 80 three. In UTF-16 a lone surrogate or an odd last byte gives one.
    // That odd byte is never taken for a character, so the 0x22 after the big-endian units does
    // not close the string. The case with NUL characters states its length, 11, since the literal
    // would otherwise end at the first of them.
    const struct {
        const char* name;
        std::string bytes;
        Entries expected;
    } cases[] = {
        {"odd byte after utf16le mark",
         utf16Units({'"', 'a', '"', '=', '"', 'b'}, false, "x"),
         {{"a", "b" + kReplacement}}},
        {"odd byte after utf16be mark",
         utf16Units({'"', 'a', '"', '=', '"'}, true, "\""),
         {{"a", kReplacement}}},
        {"lone high surrogate",
         utf16Units({'"', 'a', '"', '=', '"', 0xD800, '"', ';'}, false),
         {{"a", kReplacement}}},
        {"reversed surrogates",
         utf16Units({'"', 'a', '"', '=', '"', 0xDC00, 0xD800}, true),
         {{"a", kReplacement + kReplacement}}},
        {"truncated utf8", "\"a\" = \"\xC3\";", {{"a", kReplacement}}},
        {"invalid bytes at both ends of a key",
         "\"\xFFkey\xC3\" = \"v\";",
         {{kReplacement + "key" + kReplacement, "v"}}},
        {"truncated sequence ends an open string",
         "\"a\" = \"b\xE2\x82",
         {{"a", "b" + kReplacement + kReplacement}}},
        // The escaped lead byte stands for U+FFFD alone; the quote after it still closes.
        {"escaped truncated sequence", "\"a\" = \"\\\xC3\";", {{"a", kReplacement}}},
        {"utf8-encoded surrogate",
         "\"a\" = \"\xED\xA0\x80\";",
         {{"a", kReplacement + kReplacement + kReplacement}}},
        {"nul characters",
         std::string("\"a\0\" = \"\0\";", 11),
         {{std::string("a\0", 2), std::string(1, '\0')}}},
    };
    // Read strictly, a string that the broken bytes leave open is a file cut short.
    for (const auto& c : cases) {
        // Tolerant reading must give the expected entries for every case, including those whose
        // string is still open at the end.
        EXPECT_EQ(entriesOf(*ParseStringsText(c.bytes, nullptr, true)), c.expected) << c.name;
        // Strict reading may fail in one way only, on an open string. Where it does not fail, it
        // must read what tolerant reading read.
        const std::string strict = errorOf(c.bytes);
        if (!strict.empty())
            EXPECT_TRUE(strict.starts_with("The file ends inside the string")) << strict;
        else
            EXPECT_EQ(entriesOf(*ParseStringsText(c.bytes, nullptr)), c.expected) << c.name;
    }
    // A lone odd byte where a token should be is a syntax error like any other character.
    EXPECT_EQ(errorOf(utf16Units({'"', 'a', '"'}, false, "x")),
              "Syntax error at pos 5, line 1, column 4: " + kReplacement);
}

TEST(StringsFileReaderTest, ReadsFilesAndNamesThemInErrors) {
    TempDir tmp;
    // Reads through a file item here, where the other tests pass bytes, so opening the file and
    // decoding it are covered together.
    auto good = std::make_shared<FileItem>(WriteFile(tmp / "de.lproj/Localizable.strings",
                                                     Utf16("\"Cancel\" = \"Abbrechen\";", false)));
    EXPECT_EQ(entriesOf(*ReadStringsText(good)), (Entries{{"Cancel", "Abbrechen"}}));

    auto bad = std::make_shared<FileItem>(WriteFile(tmp / "bad.strings", "key = value;"));
    try {
        // The message is the one that parsing the bytes gives, with an excerpt of ten characters;
        // reading from a file adds the file to the exception.
        ReadStringsText(bad);
        FAIL() << "no exception";
    } catch (const CustomException& e) {
        EXPECT_EQ(e.Message(), "Syntax error at pos 2, line 1, column 1: key = valu");
        EXPECT_EQ(e.File, bad);
    }
    // A file that cannot be read is an input error and not a parsing message: a missing path and a
    // directory both raise IOException, while a null file raises NilObjectException.
    EXPECT_THROW(ReadStringsText(std::make_shared<FileItem>(tmp / "missing.strings")), IOException);
    EXPECT_THROW(ReadStringsText(std::make_shared<FileItem>(tmp / "de.lproj")), IOException);
    EXPECT_THROW(ReadStringsText(nullptr), NilObjectException);
}

// The message of the CustomException that tolerant parsing raises, or "" when it returns.
std::string tolerantErrorOf(std::string_view bytes) {
    // Passes true for tolerant reading, the one difference in the call from errorOf. Exceptions of
    // other types go on to the test.
    try {
        ParseStringsText(bytes, nullptr, true);
    } catch (const CustomException& e) {
        return e.Message();
    }
    return "";
}

// What the platform's own parser reads in a strings file, and what the strict reader rejects.
TEST(StringsFileReaderTest, TolerantGrammarCases) {
    // A repeated key keeps its first place and takes the last value: "a" is set to 1 and then,
    // unquoted, to 3, and still comes before "A". Inside an unquoted token "//" is plain text, so
    // a web address can be a key. UTF-16 without its mark is recognised here, though strict
    // reading fails on it.
    const struct {
        const char* name;
        std::string bytes;
        Entries expected;
    } cases[] = {
        {"unquoted key",
         "NSCameraUsageDescription = \"Needs the camera\";",
         {{"NSCameraUsageDescription", "Needs the camera"}}},
        {"unquoted key and value", "CFBundleName = Adium;", {{"CFBundleName", "Adium"}}},
        {"every unquoted character",
         "aZ09_$+/:.- = aZ09_$+/:.-;",
         {{"aZ09_$+/:.-", "aZ09_$+/:.-"}}},
        {"no blanks around =", "a=b;c=\"d\";", {{"a", "b"}, {"c", "d"}}},
        {"quoted key, unquoted value", "\"a\" = b", {{"a", "b"}}},
        {"a slash inside a token", "http://example.org = x;", {{"http://example.org", "x"}}},
        {"comments around unquoted tokens", "/* c */ a /**/ = // x\n b; // end", {{"a", "b"}}},
        {"first non-blank character is a letter", "\n\n  key = \"v\";", {{"key", "v"}}},
        // As the platform's parser: keys are exact, and a repeat keeps its last value.
        {"a repeated key keeps its last value, keys differing in case stay apart",
         R"("a" = "1"; "A" = "2"; a = 3; "b" = "4";)",
         {{"a", "3"}, {"A", "2"}, {"b", "4"}}},
        {"keys that fold alike stay apart",
         R"("Straße" = "1"; "STRASSE" = "2";)",
         {{"Straße", "1"}, {"STRASSE", "2"}}},
        {"doubled UTF-16 byte-order mark",
         Utf16("\xEF\xBB\xBF\"a\" = \"b\";", false),
         {{"a", "b"}}},
        {"doubled UTF-8 byte-order mark", kBom8 + kBom8 + "a = b;", {{"a", "b"}}},
        {"UTF-16LE without its mark", Utf16("\"a\" = \"ö\";", false, false), {{"a", "ö"}}},
        {"UTF-16BE without its mark", Utf16("a = \"ö\";", true, false), {{"a", "ö"}}},
        {"empty file", "", {}},
        {"blank file", " \t\r\n", {}},
        {"byte-order mark and blanks only", kBom8 + "\n", {}},
        {"comments only", "/* nothing */\n// here", {}},
        {"quoted strings as before", R"("k" = "x\"y\\z\nw";)", {{"k", "x\"y\\z\nw"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entriesOf(*ParseStringsText(c.bytes, nullptr, true)), c.expected) << c.name;
    }
    // The strict reader still rejects the forms it always rejected.
    EXPECT_EQ(errorOf("CFBundleName = Adium;"),
              "Syntax error at pos 2, line 1, column 1: CFBundleNa");
    // An unquoted value is rejected even after a quoted key, at index 6 and so at position 8.
    EXPECT_EQ(errorOf(R"("a" = b;)"), "Syntax error at pos 8, line 1, column 7: b;");
    EXPECT_EQ(errorOf(R"("a" = "1"; "A" = "2";)"), kDuplicate + "A");
}

TEST(StringsFileReaderTest, TolerantGrammarStillRejects) {
    // Tolerance ends where tokens no longer form entries. A missing value is forgiven at the end
    // of the file but not before a ";", and a missing ";" is not forgiven between two entries. In
    // "-100,Box" the token "-100" passes as a key and the comma at index 4 is the error, hence
    // position 6.
    const std::pair<std::string, std::string> cases[] = {
        {"a b = c;", "Syntax error at pos 4, line 1, column 3: b = c;"},  // two tokens without "="
        {"a = b c = d;",
         "Syntax error at pos 8, line 1, column 7: c = d;"},  // two entries without ";"
        {"a = ;", "Syntax error at pos 6, line 1, column 5: ;"},
        {"a = \"b\" = c;", "Syntax error at pos 10, line 1, column 9: = c;"},
        {"\xC3\xA4 = \"x\";",
         "Syntax error at pos 2, line 1, column 1: \xC3\xA4 = \"x\";"},       // not ASCII
        {"a = <0a0b>;", "Syntax error at pos 6, line 1, column 5: <0a0b>;"},  // data value
        {"{ a = b; }",
         "Syntax error at pos 2, line 1, column 1: { a = b; }"},  // a braced dictionary
        {"\"a\";", "Syntax error at pos 5, line 1, column 4: ;"},
        {"a = b;,", "Syntax error at pos 8, line 1, column 7: ,"},
        {"-100,Box", "Syntax error at pos 6, line 1, column 5: ,Box"},
        // Positions count from after the dropped byte-order marks.
        {kBom8 + kBom8 + "a b = c;", "Syntax error at pos 4, line 1, column 3: b = c;"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(tolerantErrorOf(text), message) << text;
    }
}

// A property list saved under a .strings name, whatever comes before it.
TEST(StringsFileReaderTest, TolerantReadsPropertyListsSavedAsStrings) {
    // The body is kept apart from the declaration, so the same list can be given a UTF-8 or a
    // UTF-16 one, or none.
    const std::string body =
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>Open</key>\n\t<string>Öffnen</string>\n"
        "\t<key>Save</key>\n\t<string>Sichern</string>\n</dict>\n</plist>\n";
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
    // The declaration names the encoding the bytes really have once Utf16 has converted them.
    const std::string xml16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + body;
    const std::string binary = fixtures::StringsBinary({{"Open", "Öffnen"}, {"Save", "Sichern"}});
    const Entries expected = {{"Open", "Öffnen"}, {"Save", "Sichern"}};
    // The offsets in a binary property list count from its own first byte, so a mark or blanks in
    // front have to be dropped before it is parsed. The case without a declaration starts at the
    // plist element and so lacks the document type too.
    const std::pair<const char*, std::string> cases[] = {
        {"xml", xml},
        {"byte-order mark first", kBom8 + xml},
        {"blank lines first", "\n\n  " + xml},
        {"byte-order mark and blanks", kBom8 + "\r\n" + xml},
        {"no declaration", body.substr(body.find("<plist"))},
        {"utf16le with its mark", Utf16(xml16, false)},
        {"utf16be with its mark and a blank line", Utf16("\n" + xml16, true)},
        {"binary after a byte-order mark", kBom8 + binary},
        {"binary after blanks", "\n " + binary},
    };
    for (const auto& [name, bytes] : cases) {
        // All the forms hold the same two entries, so one expected list serves for text and binary
        // alike.
        EXPECT_EQ(entriesOf(*ParseStringsText(bytes, nullptr, true)), expected) << name;
        EXPECT_NE(errorOf(bytes), "") << name;  // the strict reader rejects each
    }

    // Not a property list after all, or not a dictionary: the file cannot be read.
    EXPECT_EQ(tolerantErrorOf("<html><body/></html>").rfind("XML property list: ", 0), 0u);
    // Only the beginning of the message is compared, since the rest is detail from the property
    // list parser. A key without a value makes the dictionary invalid.
    EXPECT_EQ(
        tolerantErrorOf("<plist><dict><key>a</key></dict></plist>").rfind("XML property list: ", 0),
        0u);
    EXPECT_EQ(tolerantErrorOf(kBom8 + "bplist00 damaged").rfind("Binary property list: ", 0), 0u);
    // An array is a valid property list, so parsing succeeds and the failure comes when it is
    // taken as a dictionary, with another type of exception.
    EXPECT_THROW(ParseStringsText("<plist><array/></plist>", nullptr, true), IllegalCastException);
}

TEST(StringsFileReaderTest, LargeFileReadsQuickly) {
    std::string text = "\xEF\xBB\xBF/* generated */\n";
    const int count = 200000;
    // The number makes each key distinct; strict reading would stop at a repeated one. The dash
    // and the umlauts put characters of several bytes on every line.
    for (int i = 0; i < count; ++i) {
        text += "\"Key number " + std::to_string(i) + "\" = \"Wert Nummer " + std::to_string(i) +
                " – ÄÖÜ\";\n";
    }
    // The clock starts after the text is built, so the figure covers parsing alone.
    const auto start = std::chrono::steady_clock::now();
    const auto dict = ParseStringsText(text, nullptr);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    // The count is what the test requires; the time is printed and recorded as a figure to compare
    // between runs.
    EXPECT_EQ(dict->Count(), static_cast<std::size_t>(count));
    std::cout << "[ figures  ] " << count << " entries (" << text.size() / 1024 << " KiB) in " << ms
              << " ms\n";
    RecordProperty("milliseconds_for_200000_entries", static_cast<int>(ms));
}

TEST(StringsFileReaderTest, RealDataFilesReadOrFailWithAKnownMessage) {
    const auto root = fixtures::RealDataDir();
    // Without the directory the test is skipped and does not fail, so it can run on a machine that
    // lacks the data.
    if (root.empty())
        GTEST_SKIP() << "VERBARIUM_REALDATA is not set";
    std::map<std::string, int> outcomes;
    // Keeps one example per outcome, the first met, because emplace leaves an existing entry
    // alone.
    std::map<std::string, std::string> examples;
    std::size_t entries = 0;
    namespace fs = std::filesystem;
    // With an error code the iterator reports a directory it cannot read without throwing, and the
    // loop ends at the first such error.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".strings")
            continue;
        auto file = std::make_shared<FileItem>(it->path());
        // Binary property lists are passed over, as strict reading is for text files.
        if (file->ReadPrefix(6) == "bplist")
            continue;
        std::string outcome;
        try {
            // The outcome is set after the read returns, so a file that throws adds nothing to the
            // entries and gets its outcome from a handler.
            entries += ReadStringsText(file)->Count();
            outcome = "read";
        } catch (const CustomException& e) {
            const std::string m = e.Message();
            // Sorts the messages into the known kinds by their fixed beginnings. Another message,
            // such as that of a file cut short, becomes an outcome of its own that starts with
            // "other: " and fails the check below.
            if (m == kBadEncoding) {
                outcome = "unsupported encoding";
            } else if (m.rfind(kDuplicate, 0) == 0) {
                outcome = "duplicate key";
            } else if (m.rfind("Syntax error at pos ", 0) == 0) {
                outcome = "syntax error";
            } else {
                outcome = "other: " + m;
            }
            examples.emplace(outcome, fs::relative(it->path(), root).string() + ": " + m);
        } catch (const std::exception& e) {
            // An input error or another standard exception is counted too, so one file does not
            // end the whole run.
            outcome = std::string("other: ") + e.what();
        }
        ++outcomes[outcome];
    }
    int total = 0;
    for (const auto& [outcome, n] : outcomes) {
        total += n;
        std::cout << "[ figures  ] " << outcome << ": " << n << "\n";
        RecordProperty(outcome, n);
        // Checked once per outcome and not per file, so many files with the same unknown message
        // give one failure.
        EXPECT_TRUE(outcome == "read" || outcome == "unsupported encoding" ||
                    outcome == "duplicate key" || outcome == "syntax error")
            << outcome;
    }
    for (const auto& [outcome, example] : examples) {
        // Cuts the line at 160 bytes, since a message may quote a long key.
        std::cout << "[ example  ] " << example.substr(0, 160) << "\n";
    }
    std::cout << "[ figures  ] text files: " << total << ", entries read: " << entries << "\n";
    // Looking up a missing outcome adds it with zero, so the check fails plainly when no file
    // could be read, as with an empty directory.
    EXPECT_GT(outcomes["read"], 0);
}

}  // namespace
}  // namespace verbarium
