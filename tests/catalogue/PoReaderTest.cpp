/*
 * Feeds catalogue texts held in memory to the gettext PO reader and looks up what comes back by
 * key. One sample text holds the header and every kind of message to be kept or left out; the
 * later tests bring short texts of their own. Where both tables are checked, the first holds the
 * translations and the second the source strings under the same keys. Malformed text has to raise
 * a CustomException, unless the source is marked tolerant and the fault is a repeated message.
 */
#include "catalogue/formats/PoReader.h"

#include <gtest/gtest.h>

#include "support/Exceptions.h"

namespace verbarium {
namespace {

// A missing key gives "<absent>" instead of reading an empty optional, so a failed lookup shows up
// as a plain text mismatch.
std::string entry(const Formats::Table& t, const std::string& key) {
    const auto v = t.Entries->Find(key);
    return v ? std::string(*v) : "<absent>";
}

// A raw string, so the backslashes reach the reader undecoded: it has to turn \101 (octal) into
// "A" and \x42 (hex) into "B" itself.
const char* const kPo = R"(# German translation.
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: de_DE\n"

#. extracted
#: src/main.c:12
msgid "Open"
msgstr "Öffnen"

#, c-format
msgctxt "menu"
msgid "Save _As"
msgstr "Speichern _unter"

msgid "%d file"
msgid_plural "%d files"
msgstr[0] "%d Datei"
msgstr[1] "%d Dateien"

msgid ""
"Long "
"text\tend\\ \"q\" \101\x42"
msgstr "Langer "
"Text"

#, fuzzy
msgid "Fuzzy"
msgstr "Unscharf"

msgid "Untranslated"
msgstr ""

#~ msgid "Old"
#~ msgstr "Alt"
)";

TEST(PoReaderTest, ReadsMessagesAndLeavesOutHeaderFuzzyObsoleteAndUntranslated) {
    Formats::Source source;
    // "de" is a language code, so it wins over the header's de_DE and the table's context becomes
    // "messages".
    source.Context = "de";
    const auto tables = Formats::ReadPo(kPo, source, false);
    ASSERT_EQ(tables.size(), 2u);
    const Formats::Table& t = tables[0];
    EXPECT_EQ(t.Lang, "de");
    EXPECT_EQ(t.Context, "messages");
    // Open, Save _As, %d file and the long text.
    EXPECT_EQ(t.Entries->Count(), 4u);
    EXPECT_EQ(entry(t, "Open"), "Öffnen");
    // U+0004 joins msgctxt and msgid in a key; plural forms are joined by a line break in one
    // value.
    EXPECT_EQ(entry(t, "menu\x04Save _As"), "Speichern _unter");
    EXPECT_EQ(entry(t, "%d file"), "%d Datei\n%d Dateien");
    EXPECT_EQ(entry(t, "Long text\tend\\ \"q\" AB"), "Langer Text");
    EXPECT_EQ(entry(tables[1], "%d file"), "%d file\n%d files");
    EXPECT_EQ(entry(tables[1], "menu\x04Save _As"), "Save _As");
    // Asked for, fuzzy messages come too; a name that is no code leaves the header's language.
    source.Context = "messages";
    const auto withFuzzy = Formats::ReadPo(kPo, source, true);
    EXPECT_EQ(entry(withFuzzy[0], "Fuzzy"), "Unscharf");
    EXPECT_EQ(withFuzzy[0].Lang, "de_DE");
}

TEST(PoReaderTest, ConvertsTheHeadersCharset) {
    // 0xD6 is "Ö" in ISO-8859-1. The literal is split after it because the "f" that follows is a
    // hex digit and would become part of the escape.
    const std::string po =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
        "msgid \"Open\"\nmsgstr \"\xd6"
        "ffnen\"\n";
    EXPECT_EQ(entry(Formats::ReadPo(po, {}, false)[0], "Open"), "Öffnen");
}

TEST(PoReaderTest, MalformedFilesNameTheirLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } const cases[] = {
        {"unknown escape", "msgid \"a\\'\"\nmsgstr \"b\"\n", "line 1: invalid escape"},
        {"\\u escape", "msgid \"a\"\nmsgstr \"\\u00e4\"\n", "line 2: invalid escape"},
        {"\\? escape", "msgid \"a\\?\"\nmsgstr \"b\"\n", "invalid escape"},
        {"EOT in msgid", "msgid \"a\\004b\"\nmsgstr \"b\"\n", "U+0004"},
        {"open string", "msgid \"a\nmsgstr \"b\"\n", "line 1: a string without its closing"},
        {"no msgstr", "msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"c\"\n", "without msgstr"},
        {"stray string", "\"a\"\n", "line 1: a string without a keyword"},
        {"unknown keyword", "msgid \"a\"\nmsgtext \"b\"\n", "unknown keyword"},
        {"plural out of order", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[1] \"b\"\n",
         "out of order"},
        {"plural without forms", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr \"b\"\n",
         "msgid_plural without msgstr[N]"},
        {"duplicate", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "defined twice"},
        {"text after string", "msgid \"a\" x\nmsgstr \"b\"\n", "after a string"},
        {"unknown charset", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NOPE\\n\"\n",
         "Unknown charset"},
        {"invalid UTF-8", "msgid \"a\"\nmsgstr \"\xff\"\n", "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            Formats::ReadPo(c.text, {}, false);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CustomException& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << c.name << ": " << e.Message();
        }
    }
}

TEST(PoReaderTest, ARepeatedMessageKeepsItsLastValueWhenReadTolerantly) {
    Formats::Source tolerant;
    // The same text read with a default Source is the "duplicate" error above.
    tolerant.Tolerant = true;
    const auto tables = Formats::ReadPo("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
                                        tolerant, false);
    EXPECT_EQ(entry(tables[0], "a"), "c");
}

TEST(PoReaderTest, LanguageCodesInFileNames) {
    for (const char* yes : {"de", "pt_BR", "sr@latin", "zh_Hans", "ast", "pt-BR"})
        EXPECT_TRUE(Formats::LooksLikeLanguageCode(yes)) << yes;
    // "help_de" ends in a code but is none as a whole.
    for (const char* no : {"messages", "D", "de_", "help_de", "", "nautilus"})
        EXPECT_FALSE(Formats::LooksLikeLanguageCode(no)) << no;
}

}  // namespace
}  // namespace verbarium
