/*
 * Builds Qt QM files in memory with a fixture, reads them back and checks the tables by context
 * and key. The translation tables come first, one for each context, and the source-text tables
 * follow them. The error cases all start from one good file and damage it at offsets worked out
 * from its message section, so each should trip one particular check. The last test covers
 * splitting a file name into catalogue and language, which needs no file at all.
 */
#include "catalogue/formats/QmReader.h"

#include <gtest/gtest.h>

#include "support/Exceptions.h"
#include "support/FixturesLinux.h"

namespace verbarium {
namespace {

using fixtures::QmFile;

std::string entry(const Formats::Table& t, const std::string& key) {
    const auto v = t.Entries->Find(key);
    return v ? std::string(*v) : "<absent>";
}

TEST(QmReaderTest, ReadsContextsPluralsAndDisambiguations) {
    QmFile qm;
    qm.Language = "de_DE";
    qm.Messages = {
        {"QFileDialog", "&Open", "", {"Ö&ffnen"}},
        {"QFileDialog", "open", "", {"öffnen"}},
        {"QFileDialog", "%n file(s)", "", {"%n Datei", "%n Dateien"}},
        {"QLineEdit", "Open", "verb", {"Öffnen"}},
        {"QLineEdit", "Open", "adjective", {"Offen"}},
        {"QLineEdit", "Untranslated", "", {""}},
        {"QLineEdit", "Null", "", {"\xff"}},
        {"QLineEdit", "", "", {"No source"}},
        {"QLineEdit", "Dropped", "", {"Weg"}, false},
    };
    const auto tables = Formats::ReadQm(qm.Bytes(), {});
    // Two contexts, each with a translation table and a source-text table.
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[0].Context, "QFileDialog");
    // The fixture's language is de_DE, yet the table's stays empty when the Source names none.
    EXPECT_EQ(tables[0].Lang, "");
    EXPECT_EQ(entry(tables[0], "&Open"), "Ö&ffnen");
    EXPECT_EQ(entry(tables[0], "open"), "öffnen");
    EXPECT_EQ(entry(tables[0], "%n file(s)"), "%n Datei\n%n Dateien");
    EXPECT_EQ(tables[1].Context, "QLineEdit");
    // Only the two "Open" messages are left of QLineEdit's six; their disambiguation, put before
    // U+0004, keeps their keys apart.
    EXPECT_EQ(tables[1].Entries->Count(), 2u);
    EXPECT_EQ(entry(tables[1], "verb\x04Open"), "Öffnen");
    EXPECT_EQ(entry(tables[1], "adjective\x04Open"), "Offen");
    EXPECT_TRUE(tables[3].SourceText);
    EXPECT_EQ(entry(tables[3], "verb\x04Open"), "Open");
}

TEST(QmReaderTest, AFileOfDependenciesOnlyReadsAsEmpty) {
    QmFile qm;
    // No messages means no tables and no error, whereas zero bytes fail below as bad magic.
    qm.Dependencies = {"qtbase_de", "qtmultimedia_de"};
    EXPECT_TRUE(Formats::ReadQm(qm.Bytes(), {}).empty());
}

TEST(QmReaderTest, MalformedFilesRaiseClearErrors) {
    QmFile qm;
    qm.Messages = {{"C", "Open", "", {"Öffnen"}}};
    const std::string good = qm.Bytes();
    // The search starts after the 16-byte magic. From the section's tag found here, +1 is the
    // section's four-byte length, +5 the first field's tag and +6 that field's four-byte length.
    // An earlier 0x69 byte in the file would shift all of these.
    const std::size_t messages = good.find('\x69', 16);
    auto patched = [&](std::size_t at, std::string bytes) {
        std::string b = good;
        // Overwrites as many bytes as it inserts, so the file keeps its size and later offsets
        // stay right.
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // The field length 0xFFFE is even, so it fails for running past the end and not for being odd,
    // as 3 does. Those two byte strings give their size, 4, because they hold zero bytes that
    // would otherwise end them early.
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } const cases[] = {
        {"empty", "", "bad magic"},
        {"bad magic", patched(0, "XX"), "bad magic"},
        {"truncated section header", good.substr(0, 18), "past the end"},
        {"section past the end", patched(messages + 1, "\x7f\xff\xff\xff"), "runs past the end"},
        {"truncated file", good.substr(0, good.size() - 2), "runs past the end"},
        {"field past the end", patched(messages + 6, std::string("\x00\x00\xff\xfe", 4)),
         "past the end"},
        {"odd translation", patched(messages + 6, std::string("\x00\x00\x00\x03", 4)),
         "odd number"},
        {"unknown field", patched(messages + 5, "\x63"), "Unknown message field 99"},
        {"message not ended", patched(good.size() - 1, "\x05"), "past the end"},
    };
    for (const Case& c : cases) {
        try {
            Formats::ReadQm(c.bytes, {});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CustomException& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << c.name << ": " << e.Message();
        }
    }
}

TEST(QmReaderTest, FileNamesGiveCatalogueAndLanguage) {
    struct Case {
        const char* name;
        const char* catalogue;
        const char* lang;
    } const cases[] = {
        {"qtbase_de", "qtbase", "de"},         {"qtbase_pt_BR", "qtbase", "pt_BR"},
        {"qt_help_zh_TW", "qt_help", "zh_TW"}, {"keepassxc_en_US", "keepassxc", "en_US"},
        {"designer", "designer", ""},
    };
    // The split takes the longest language at the end: "qtbase_pt_BR" gives "pt_BR", not "BR".
    for (const Case& c : cases) {
        const auto split = Formats::SplitQmName(c.name);
        EXPECT_EQ(split.Catalogue, c.catalogue);
        EXPECT_EQ(split.Lang, c.lang);
    }
}

}  // namespace
}  // namespace verbarium
