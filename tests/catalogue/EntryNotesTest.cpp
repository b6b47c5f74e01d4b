// Notes: what each format says of its strings for translators, carried by the entries through
// merges and the catalogue cache to the rows, and searched when asked.
#include <gtest/gtest.h>

#include "catalogue/formats/PoReader.h"
#include "catalogue/formats/QmReader.h"
#include "catalogue/formats/StringsFileReader.h"
#include "catalogue/formats/XcStringsReader.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/model/Translations.h"
#include "catalogue/store/CatalogueCache.h"
#include "platform/FileItem.h"
#include "support/Fixtures.h"
#include "support/FixturesApple.h"
#include "support/FixturesBundle.h"
#include "support/FixturesLinux.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using Notes = std::vector<std::pair<std::string, std::string>>;

// Every entry's key and note, in order.
Notes notesOf(const TextTable& t) {
    // Keeps entries with an empty note, so the comparisons also catch a note that turns up where
    // none belongs.
    Notes out;
    for (std::size_t i = 0; i < t.Count(); ++i)
        out.emplace_back(t.KeyAt(i), t.NoteAt(i));
    return out;
}

// Looks up the key's position first and reads the note there. "<absent>" tells a missing key from
// an entry that has no note.
std::string noteOf(const Formats::Table& t, const std::string& key) {
    const auto at = t.Entries->IndexOf(key);
    return at ? std::string(t.Entries->NoteAt(*at)) : "<absent>";
}

TEST(EntryNotesTest, AStringsEntryTakesTheCommentDirectlyAboveIt) {
    struct Case {
        const char* name;
        std::string text;
        Notes expected;
    };
    // The blank line after a comment matters only at the top of the file. There it marks the
    // comment as a file header, which is no note; after an earlier entry such as "x", the comment
    // still belongs to the next key. Between line comments a blank line ends the run, so "// old",
    // blank, "// new" leaves "new". The two template texts are dropped even when they stand right
    // above a key.
    const Case cases[] = {
        {"block comment", "/* Open a file */\n\"a\" = \"A\";", {{"a", "Open a file"}}},
        {"no comment", "\"a\" = \"A\";", {{"a", ""}}},
        {"a comment is for the next entry only",
         "/* first */\n\"a\" = \"A\";\n\"b\" = \"B\";",
         {{"a", "first"}, {"b", ""}}},
        {"multi-line block, lines trimmed",
         "/* file size string\n   Inspector -> Files tab */\n\"a\" = \"A\";",
         {{"a", "file size string\nInspector -> Files tab"}}},
        {"decorated block",
         "/*\n * first\n *\n * second\n */\n\"a\" = \"A\";",
         {{"a", "first\n\nsecond"}}},
        {"line comments one under the other",
         "// one\n  // two\n\"a\" = \"A\";",
         {{"a", "one\ntwo"}}},
        {"line comments with CR LF", "// one\r\n// two\r\n\"a\" = \"A\";", {{"a", "one\ntwo"}}},
        {"the last run of line comments", "// old\n\n// new\n\"a\" = \"A\";", {{"a", "new"}}},
        {"the last of two block comments", "/* a */ /* b */ \"k\" = \"v\";", {{"k", "b"}}},
        {"a block after line comments", "// line\n/* block */\n\"k\" = \"v\";", {{"k", "block"}}},
        {"an empty line between comment and key",
         "\"x\" = \"X\";\n/* Alternative name\n\twithout a download. */\n\n\"a\" = \"A\";",
         {{"x", ""}, {"a", "Alternative name\nwithout a download."}}},
        {"the file's header is no note",
         "/*\n  Localizable.strings\n  Quill\n*/\n\n\"a\" = \"A\";",
         {{"a", ""}}},
        {"a header of line comments is no note",
         "// Localizable.strings\n\n\"a\" = \"A\";",
         {{"a", ""}}},
        {"a comment right above the first entry is its note",
         "/* first */\n\"a\" = \"A\";",
         {{"a", "first"}}},
        {"genstrings' placeholder",
         "/* No comment provided by engineer. */\n\"a\" = \"A\";",
         {{"a", ""}}},
        {"the InfoPlist.strings template's comment",
         "\n/* Localized versions of Info.plist keys */\n\"CFBundleName\" = \"Quill\";",
         {{"CFBundleName", ""}}},
        {"comments inside an entry belong to none",
         "\"a\" /* x */ = /* y */ \"A\" /* z */;\n\"b\" = \"B\";",
         {{"a", ""}, {"b", ""}}},
        {"an empty comment", "/**/\n\"a\" = \"A\";", {{"a", ""}}},
    };
    for (const Case& c : cases) {
        // These texts are all well formed, so strict and tolerant reading must give the same
        // notes.
        for (const bool tolerant : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (tolerant ? " (tolerant)" : " (strict)"));
            EXPECT_EQ(notesOf(*ParseStringsText(c.text, nullptr, tolerant)), c.expected);
        }
    }
    // UTF-16, as the platform's tools write strings files.
    EXPECT_EQ(
        notesOf(*ParseStringsText(fixtures::Utf16("/* Menü */\n\"a\" = \"A\";", false), nullptr)),
        (Notes{{"a", "Menü"}}));
}

TEST(EntryNotesTest, ATolerantlyRepeatedKeyTakesTheNoteOfItsLastEntry) {
    // The two entries for "a" end up as one, with the second one's note.
    const auto withNote =
        ParseStringsText("/* first */ \"a\" = \"1\"; /* second */ \"a\" = \"2\";", nullptr, true);
    EXPECT_EQ(notesOf(*withNote), (Notes{{"a", "second"}}));
    // The last entry wins here too, though it has no comment: "first" must not linger beside the
    // value "2", which it never described.
    const auto without =
        ParseStringsText("/* first */ \"a\" = \"1\"; \"a\" = \"2\";", nullptr, true);
    EXPECT_EQ(notesOf(*without), (Notes{{"a", ""}}));
}

TEST(EntryNotesTest, APoMessageTakesItsExtractedCommentsAndReferences) {
    // Lines starting with "#." become the note's text and "#:" lines are gathered into one closing
    // "Used in:" line, while "# " and "#," lines add nothing. The two reference lines above
    // "References" therefore join into one list of three. In the "Isolated" message, invisible
    // isolate characters surround a file name that contains a space; they keep it in one piece and
    // do not appear in the note.
    const std::string po = R"(# Translator's comment on the header.
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

# A translator's comment is not the developer's note.
#. Extracted comment
#: src/main.c:12
#, c-format
msgid "Both"
msgstr "Beide"

#: src/a.c:1 src/b.c:2
#: src/c.c:3
msgid "References"
msgstr "Verweise"

#. line one
#. line two
msgid "Extracted"
msgstr "Entnommen"

msgid "None"
msgstr "Keine"

#: ⁨my file.c⁩:4 other.c:5
msgid "Isolated"
msgstr "Isoliert"

#. menu item
msgctxt "menu"
msgid "Open"
msgstr "Öffnen"
)";
    const auto tables = Formats::ReadPo(po, {nullptr, "de", false}, false);
    ASSERT_EQ(tables.size(), 2u);
    // The last message has a context, so it is looked up under the key that GettextKey builds from
    // "menu" and "Open", not under "Open" alone.
    const std::pair<std::string, std::string> expected[] = {
        {"Both", "Extracted comment\nUsed in: src/main.c:12"},
        {"References", "Used in: src/a.c:1, src/b.c:2, src/c.c:3"},
        {"Extracted", "line one\nline two"},
        {"None", ""},
        {"Isolated", "Used in: my file.c:4, other.c:5"},
        {Translations::GettextKey("menu", "Open"), "menu item"},
    };
    for (const auto& [key, note] : expected) {
        SCOPED_TRACE(key);
        // The translation and its source text alike.
        EXPECT_EQ(noteOf(tables[0], key), note);
        EXPECT_EQ(noteOf(tables[1], key), note);
    }
}

TEST(EntryNotesTest, APoCommentIsConvertedFromTheFilesCharsetAndNeverFailsTheFile) {
    // E9 is é in ISO-8859-1, the charset named by the header, and must arrive as the UTF-8 bytes
    // C3 A9.
    const std::string po =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
        "#. Caf\xE9 menu\nmsgid \"Coffee\"\nmsgstr \"Kaffee\"\n";
    EXPECT_EQ(noteOf(Formats::ReadPo(po, {nullptr, "de", false}, false)[0], "Coffee"),
              "Caf\xC3\xA9 menu");
    // FF can't occur in UTF-8. It is replaced by U+FFFD (EF BF BD), so a bad byte in a comment
    // costs one character of the note and the message is still read.
    const std::string badUtf8 = "#. bad \xFF byte\nmsgid \"Coffee\"\nmsgstr \"Kaffee\"\n";
    EXPECT_EQ(noteOf(Formats::ReadPo(badUtf8, {nullptr, "de", false}, false)[0], "Coffee"),
              "bad \xEF\xBF\xBD byte");
}

TEST(EntryNotesTest, AStringCatalogsCommentIsTheNoteInEveryLanguage) {
    using fixtures::XcEntry;
    using fixtures::XcUnit;
    // The comment belongs to the string as a whole and not to one of its languages. "Own text" has
    // only a German unit, yet its note is expected in both tables, so the key must be present in
    // the English one as well. The blanks around its comment are trimmed.
    const std::string catalog = fixtures::XcStrings(
        "en", {{"oas-Oc-fiZ.title",
                XcEntry({{"en", XcUnit("Find", "new")}, {"de", XcUnit("Suchen")}},
                        "\"comment\" : \"Class = \\\"NSMenuItem\\\"; title = \\\"Find\\\";\"")},
               {"Plain", XcEntry({{"en", XcUnit("Plain")}, {"de", XcUnit("Schlicht")}})},
               {"Own text", XcEntry({{"de", XcUnit("Eigener Text")}},
                                    "\"comment\" : \"  label in inspector \"")}});
    const auto tables = Formats::ReadXcStrings(catalog, {nullptr, "Main", false});
    ASSERT_EQ(tables.size(), 2u);
    for (const Formats::Table& t : tables) {
        SCOPED_TRACE(t.Lang);
        EXPECT_EQ(noteOf(t, "oas-Oc-fiZ.title"), "Class = \"NSMenuItem\"; title = \"Find\";");
        EXPECT_EQ(noteOf(t, "Plain"), "");
        EXPECT_EQ(noteOf(t, "Own text"), "label in inspector");
    }
}

TEST(EntryNotesTest, AQtMessagesCommentIsItsNote) {
    // The two "Clear" messages share context and source text and differ only in their comments, so
    // their keys must differ too.
    fixtures::QmFile qm;
    qm.Messages = {
        {"Menu", "Open", "", {"Öffnen"}},
        {"Menu", "Close", "window menu item", {"Schließen"}},
        {"Menu", "Clear", "verb", {"Leeren"}},
        {"Menu", "Clear", "adjective", {"Klar"}},
    };
    const auto tables = Formats::ReadQm(qm.Bytes(), {});
    ASSERT_EQ(tables.size(), 2u);
    for (const Formats::Table& t : tables) {
        SCOPED_TRACE(t.SourceText ? "source" : "translation");
        EXPECT_EQ(noteOf(t, "Open"), "");
        // A comment on a source text that occurs once stays out of the key: "Close" is found by
        // its plain text.
        EXPECT_EQ(noteOf(t, "Close"), "window menu item");
        // For "Clear" the comment becomes part of the key, set before the text with the byte 04
        // between them. The literal is split because "C" is a hexadecimal digit and would
        // otherwise be read as part of the escape `\x04`.
        EXPECT_EQ(noteOf(t,
                         "verb\x04"
                         "Clear"),
                  "verb");
        EXPECT_EQ(noteOf(t,
                         "adjective\x04"
                         "Clear"),
                  "adjective");
    }
}

// A bundle whose strings files hold notes in two languages, one string without a note, and one
// language folder that merges a second file into the table.
class NotedBundleTest : public ::testing::Test {
  protected:
    // The notes are the same, byte for byte, in both languages while the values differ. The tests
    // for shared storage depend on that, so a note changed in one text must be changed in the
    // other. "Quit" has no comment, which gives the searches an entry that no note can match.
    void SetUp() override {
        const auto app = fixtures::MakeBundle(mRoot, "Quill.app");
        const std::string en =
            "/* Menu item: opens a document */\n\"Open\" = \"Open\";\n"
            "/* Title of the Save panel */\n\"Save\" = \"Save\";\n"
            "\"Quit\" = \"Quit\";\n";
        const std::string de =
            "/* Menu item: opens a document */\n\"Open\" = \"Öffnen\";\n"
            "/* Title of the Save panel */\n\"Save\" = \"Sichern\";\n"
            "\"Quit\" = \"Beenden\";\n";
        fixtures::AddResource(app, "en.lproj", "Localizable.strings", en);
        fixtures::AddResource(app, "de.lproj", "Localizable.strings", de);
    }

    // Each call builds a new registry, so nothing held in memory passes from one import to the
    // next; only the cache folder can carry notes over. CacheFolder is set before AddDir so that
    // it is already in place when the import runs.
    std::unique_ptr<TranslatedApps> import(const fs::path& cache = {}) const {
        auto apps = std::make_unique<TranslatedApps>();
        apps->CacheFolder = cache;
        apps->AddDir(FileItem::FromPath(mRoot.string()));
        return apps;
    }

    // Each row as "key: note".
    static std::vector<std::string> keysAndNotes(const std::vector<Tuple>& rows) {
        std::vector<std::string> out;
        for (const Tuple& t : rows) {
            // A row has seven elements, with the key at 2 and the note at 6. The check is an
            // EXPECT because googletest's fatal assertions can't be used in a function that
            // returns a value.
            EXPECT_EQ(t.Count(), 7);
            out.push_back(t[2].StringValue() + ": " + t[6].StringValue());
        }
        return out;
    }

    // Must stay declared before mRoot, whose initialiser uses it: members are initialised in the
    // order of their declaration.
    fixtures::TempDir mDir;
    const fs::path mRoot = mDir / "apps";
};

TEST_F(NotedBundleTest, RowsCarryTheirNotesAndTheLanguagesShareOneCopy) {
    const auto apps = import();
    // "Quit" has no note, so its line ends right after the colon and the blank.
    EXPECT_EQ(keysAndNotes(apps->Find("en", "")),
              (std::vector<std::string>{"Open: Menu item: opens a document",
                                        "Save: Title of the Save panel", "Quit: "}));
    const auto rows = apps->Find("en", "Save");
    ASSERT_EQ(rows.size(), 1u);
    // One row comes back for each language, en and de. Both show the same key and the same note,
    // hence two equal lines.
    EXPECT_EQ(keysAndNotes(apps->GetTranslations(rows[0])),
              (std::vector<std::string>{"Save: Title of the Save panel",
                                        "Save: Title of the Save panel"}));
    // The same notes in both languages are held once.
    const auto app = apps->App(0);
    // Walks from the application's languages to the strings table "Localizable" of the one asked
    // for.
    const auto table = [&](const char* lang) {
        return app->perLang->Value(lang)
            .AsDictionary()
            ->Value("Localizable")
            .ObjectAs<Translations>();
    };
    // Compares the addresses of the two buffers, not their contents: equal texts held twice would
    // fail here. The registry must still be alive at this point, as it keeps both tables.
    EXPECT_EQ(table("en")->perKey->NoteText().data(), table("de")->perKey->NoteText().data());
}

// Proves where the notes come from by changing one inside the cache file while the strings files
// stay as they are. The first import with the cache folder writes the file, and the second must
// then show the changed note.
TEST_F(NotedBundleTest, NotesComeBackFromTheCatalogueCache) {
    const fs::path cache = mDir / "cache";
    const auto fresh = import();
    import(cache);
    // A mark that only notes read from the cache file show.
    const fs::path file = CatalogueCache::FileFor(cache, mRoot.string());
    std::string bytes = FileItem(file).ReadAll();
    const std::string from = "Title of the Save panel", to = "Title of the SAVE panel";
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    // Held once however many languages carry it.
    EXPECT_EQ(bytes.find(from, at + 1), std::string::npos);
    // Both texts are 23 bytes long, so the replacement moves nothing that follows it in the file.
    bytes.replace(at, from.size(), to);
    // Must come after the replacement and before the file is written, so that the seal fits the
    // changed bytes.
    CatalogueCache::Reseal(bytes);
    fixtures::WriteFile(file, bytes);
    const auto cached = import(cache);
    const std::vector<std::string> expected{"Open: Menu item: opens a document",
                                            "Save: Title of the SAVE panel", "Quit: "};
    // German is checked as well as English: the one changed copy must serve both languages.
    EXPECT_EQ(keysAndNotes(cached->Find("de", "")), expected);
    EXPECT_EQ(keysAndNotes(cached->Find("en", "")), expected);
}

TEST_F(NotedBundleTest, ASearchLooksInNotesWhenAsked) {
    const auto apps = import();
    using Scope = SearchOptions::Scope;
    struct Case {
        const char* term;
        Scope in;
        std::vector<std::string> found;
    };
    // Matching ignores case, so "menu" finds "Menu item". In scope All, "save" matches both the
    // key and the note of one entry and still gives one row. "o" finds "Open" by its key and
    // "Save" by the "of" in its note, but not "Quit". With NotesOnly, "quit" finds nothing, as
    // that entry's key doesn't count and it has no note.
    const Case cases[] = {
        // Notes are not searched unless asked for.
        {"menu", Scope::KeysAndValues, {}},
        {"menu", Scope::NotesOnly, {"Open: Menu item: opens a document"}},
        // Found by a note alone, after an entry found by its key: in the table's order, once.
        {"save", Scope::All, {"Save: Title of the Save panel"}},
        {"o", Scope::All, {"Open: Menu item: opens a document", "Save: Title of the Save panel"}},
        {"panel", Scope::All, {"Save: Title of the Save panel"}},
        {"quit", Scope::NotesOnly, {}},
        {"quit", Scope::All, {"Quit: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " in scope " + std::to_string(static_cast<int>(c.in)));
        SearchOptions options;
        options.In = c.in;
        // Rows are compared with their notes, so a search that found the right entry but lost its
        // note would fail too.
        EXPECT_EQ(keysAndNotes(apps->Find("en", c.term, options)), c.found);
        // The same through the prepared copy of the strings.
        apps->PrepareSearch("en", options);
        EXPECT_EQ(keysAndNotes(apps->Find("en", c.term, options)), c.found);
    }
}

}  // namespace
}  // namespace verbarium
