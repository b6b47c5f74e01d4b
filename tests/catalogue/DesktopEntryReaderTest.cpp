/*
 * Feeds desktop entry texts to the reader and checks the tables it returns, one for each language
 * within each group. An entry's key is the plain value, so `Name=Files` with `Name[de]=Dateien` is
 * found as "Files" giving "Dateien". Broken input must raise with a telling message, and most of
 * it must pass once the source is marked tolerant.
 */
#include "catalogue/formats/DesktopEntryReader.h"

#include <gtest/gtest.h>

#include "support/Exceptions.h"

namespace verbarium {
namespace {

// A missing key gives "<absent>", which keeps it apart from an entry whose value is empty.
std::string entry(const Formats::Table& t, const std::string& key) {
    const auto v = t.Entries->Find(key);
    return v ? std::string(*v) : "<absent>";
}

TEST(DesktopEntryReaderTest, ReadsLocalisedKeysOfTheEntryAndItsActions) {
    const char* text = R"([Desktop Entry]
# comment
Type=Application
Name=Files
Name[de]=Dateien
Name[sr@latin]=Datoteke
Name[x-test]=xxFilesxx
GenericName=File Manager
GenericName[de]=Dateiverwaltung
Comment=Access\sand organize files
Comment[de]=Dateien\sverwalten
Keywords=folder;manager;
Keywords[de]=Ordner;Verwaltung;
Exec=nautilus
Icon[de]=not-localised

[Desktop Action new-window]
Name=New Window
Name[de]=Neues Fenster
)";
    const auto tables = Formats::ReadDesktopEntry(text, {});
    // Source text, de and sr@latin for the main group, then source text and de for the action make
    // five; x-test gets no table.
    ASSERT_EQ(tables.size(), 5u);
    EXPECT_TRUE(tables[0].SourceText);
    EXPECT_EQ(entry(tables[0], "Files"), "Files");
    const Formats::Table* de = nullptr;
    for (const auto& t : tables) {
        if (t.Lang == "de" && t.Context == "Desktop Entry")
            de = &t;
        EXPECT_NE(t.Lang, "x-test");
    }
    ASSERT_NE(de, nullptr);
    // Name, GenericName, Comment and Keywords make four. `Icon[de]` adds none.
    EXPECT_EQ(de->Entries->Count(), 4u);
    EXPECT_EQ(entry(*de, "Files"), "Dateien");
    // `\s` is decoded to a space on both sides before key and value are stored.
    EXPECT_EQ(entry(*de, "Access and organize files"), "Dateien verwalten");
    EXPECT_EQ(entry(*de, "folder;manager;"), "Ordner;Verwaltung;");
    EXPECT_EQ(tables.back().Context, "Desktop Action new-window");
    EXPECT_EQ(entry(tables.back(), "New Window"), "Neues Fenster");
}

TEST(DesktopEntryReaderTest, MalformedEntriesRaiseUnlessReadTolerantly) {
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } const cases[] = {
        {"not UTF-8", "[Desktop Entry]\nName=\xff\n", "not valid UTF-8"},
        {"no equals", "[Desktop Entry]\nName\n", "Line 2"},
        {"key before group", "Name=x\n", "before any group"},
        {"open group", "[Desktop Entry\nName=x\n", "without its"},
        {"open locale", "[Desktop Entry]\nName[de=x\n", "locale has no"},
    };
    Formats::Source tolerant;
    tolerant.Tolerant = true;
    for (const Case& c : cases) {
        try {
            Formats::ReadDesktopEntry(c.text, {});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CustomException& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << c.name << ": " << e.Message();
        }
        // The case holding the byte FF is left out of the tolerant read.
        if (c.text.find('\xff') == std::string::npos) {
            EXPECT_NO_THROW(Formats::ReadDesktopEntry(c.text, tolerant)) << c.name;
        }
    }
}

}  // namespace
}  // namespace verbarium
