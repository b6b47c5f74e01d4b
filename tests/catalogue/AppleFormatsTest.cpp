// The readers of plural dictionaries (.stringsdict) and String Catalogs (.xcstrings): their mapping
// onto tables, their errors, and every such file of the real-data folder.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "catalogue/formats/Formats.h"
#include "catalogue/formats/StringsDictReader.h"
#include "catalogue/formats/XcStringsReader.h"
#include "platform/FileItem.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesApple.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Copies the entries out in stored order, so that comparing two lists checks the order of the keys
// along with their texts.
Entries entriesOf(const Formats::Table& t) {
    Entries out;
    for (std::size_t i = 0; i < t.Entries->Count(); ++i)
        out.emplace_back(t.Entries->KeyAt(i), t.Entries->ValueAt(i));
    return out;
}

// Shared by many of the cases below. A reference %#@files@ in a format is replaced by one of these
// two forms.
const PluralVariable kFiles{"files", {{"one", "%d file"}, {"other", "%d files"}}};

// An entry is flattened into one text with a line for each combination of forms, each line
// starting with the names of the forms chosen. The surrounding text is repeated in every line:
// "Delete %#@files@?" gives "one: Delete %d file?" and "other: Delete %d files?".
TEST(StringsDictReaderTest, EachWordingBecomesItsFormsInCldrOrder) {
    struct Case {
        const char* name;
        PlistNode entry;
        std::string value;
    };
    // With two variables the first changes slowest: one, one; one, other; other, one; other,
    // other. A label names just the variables met on the way, so when only the form "one" refers
    // to dirs, the form "other" gives a single line labelled "other". A reference to an unknown
    // variable stays in the text and adds nothing to the label, and a format without variables
    // gives its text without one. Widths are sorted by number (50, 1, 20 becomes 1, 20, 50),
    // whereas devices keep the order of the file.
    const Case cases[] = {
        {"one variable", PluralEntry("%#@files@", {kFiles}), "one: %d file\nother: %d files"},
        {"text around the variable", PluralEntry("Delete %#@files@?", {kFiles}),
         "one: Delete %d file?\nother: Delete %d files?"},
        {"forms listed out of order",
         PluralEntry("%#@n@", {{"n", {{"other", "many"}, {"zero", "none"}, {"one", "one"}}}}),
         "zero: none\none: one\nother: many"},
        {"positional reference", PluralEntry("%1$#@files@ left", {kFiles}),
         "one: %d file left\nother: %d files left"},
        {"two variables",
         PluralEntry("%#@files@ in %#@dirs@",
                     {kFiles, {"dirs", {{"one", "one folder"}, {"other", "%d folders"}}}}),
         "one, one: %d file in one folder\none, other: %d file in %d folders\n"
         "other, one: %d files in one folder\nother, other: %d files in %d folders"},
        {"a variable inside a form",
         PluralEntry("%#@files@", {{"files", {{"one", "a file in %#@dirs@"}, {"other", "files"}}},
                                   {"dirs", {{"one", "one folder"}, {"other", "folders"}}}}),
         "one, one: a file in one folder\none, other: a file in folders\nother: files"},
        {"unknown variable stays", PluralEntry("%#@nothing@ and %#@files@", {kFiles}),
         "one: %#@nothing@ and %d file\nother: %#@nothing@ and %d files"},
        {"no variable", PluralEntry("Plain", {}), "Plain"},
        {"widths ascending",
         PlistNode::Dict({{"NSStringVariableWidthRuleType",
                           PlistNode::Dict({{"50", PlistNode::String("Welcome to the app")},
                                            {"1", PlistNode::String("Hi")},
                                            {"20", PlistNode::String("Welcome")}})}}),
         "1: Hi\n20: Welcome\n50: Welcome to the app"},
        {"devices in file order, holding plurals",
         PlistNode::Dict({{"NSStringDeviceSpecificRuleType",
                           PlistNode::Dict({{"mac", PlistNode::String("Click")},
                                            {"iphone", PluralEntry("Tap %#@files@", {kFiles})}})}}),
         "mac: Click\niphone, one: Tap %d file\niphone, other: Tap %d files"},
    };
    for (const Case& c : cases) {
        // The first member in the braces is the file that errors name. It can be null here, as no
        // case is meant to raise.
        const auto tables = Formats::ReadStringsDict(StringsDict({{"key", c.entry}}),
                                                     {nullptr, "Localizable", true});
        // Asserted because the checks after it index the first table.
        ASSERT_EQ(tables.size(), 1u) << c.name;
        EXPECT_EQ(tables[0].Lang, "") << c.name;
        EXPECT_EQ(tables[0].Context, "Localizable") << c.name;
        EXPECT_EQ(entriesOf(tables[0]), (Entries{{"key", c.value}})) << c.name;
    }
}

// "b %d" and "B %d" differ in letter case alone and must both be kept, and "a" stays last because
// nothing is sorted.
TEST(StringsDictReaderTest, KeysStayExactAndInFileOrder) {
    const auto tables =
        Formats::ReadStringsDict(StringsDict({{"b %d", PluralEntry("%#@files@", {kFiles})},
                                              {"B %d", PluralEntry("x", {})},
                                              {"a", PluralEntry("y", {})}}),
                                 {nullptr, "C", false});
    EXPECT_EQ(entriesOf(tables[0]),
              (Entries{{"b %d", "one: %d file\nother: %d files"}, {"B %d", "x"}, {"a", "y"}}));
}

TEST(StringsDictReaderTest, MalformedFilesRaiseNamingTheFileAndTheEntry) {
    TempDir dir;
    // Only the path matters: the bytes are handed over in memory, and the errors must carry this
    // very item.
    const auto file = FileItem::FromPath((dir / "Localizable.stringsdict").string());
    // The form "one" of a refers to a again, so replacing references would go on without end if
    // the depth were not limited.
    auto selfReferring = PluralEntry("%#@a@", {{"a", {{"one", "%#@a@"}, {"other", "x"}}}});
    // Each row pairs the start of the expected message with the bytes to read. The rows go from
    // the outside in: the file, its root, the entry, its format, a variable, a form, and last the
    // nesting. From the third row on, the message names the entry, so a translator can find it in
    // a long file.
    const std::pair<std::string, std::string> cases[] = {
        {"not a property list", "<plist><dict><key>k</key>"},
        {"The root of the plural dictionary is not a dictionary",
         XmlPlist(PlistNode::Array({PlistNode::String("x")}))},
        {"Entry \"k\": a number where a dictionary or a text belongs",
         StringsDict({{"k", PlistNode::Int(3)}})},
        {"Entry \"k\": none of NSStringLocalizedFormatKey",
         StringsDict({{"k", PlistNode::Dict({{"one", PlistNode::String("x")}})}})},
        {"Entry \"k\": NSStringLocalizedFormatKey is a number, not a text",
         StringsDict(
             {{"k", PlistNode::Dict({{"NSStringLocalizedFormatKey", PlistNode::Int(1)}})}})},
        {"Entry \"k\": variable \"v\" is a text, not a dictionary",
         StringsDict(
             {{"k", PlistNode::Dict({{"NSStringLocalizedFormatKey", PlistNode::String("%#@v@")},
                                     {"v", PlistNode::String("x")}})}})},
        {"Entry \"k\": variable \"v\", form \"one\" is a number, not a text",
         StringsDict(
             {{"k", PlistNode::Dict({{"NSStringLocalizedFormatKey", PlistNode::String("%#@v@")},
                                     {"v", PlistNode::Dict({{"one", PlistNode::Int(1)}})}})}})},
        {"Entry \"k\": variables nested deeper than", StringsDict({{"k", selfReferring}})},
    };
    for (const auto& [message, bytes] : cases) {
        try {
            Formats::ReadStringsDict(bytes, {file, "Localizable", true});
            // Reached when nothing was thrown; the remaining rows still run.
            ADD_FAILURE() << message << ": read without an error";
        } catch (const CustomException& e) {
            // The first row's text is a label for the case and not a message. What the property
            // list parser says there is left open, so only the file is checked.
            if (message != "not a property list") {
                // Only the beginning is compared, which leaves the rest of the message free to
                // change.
                EXPECT_EQ(e.Message().substr(0, message.size()), message);
            }
            // Compares pointers: the error must carry the same object that was passed in, not
            // another one with an equal path.
            EXPECT_EQ(e.File, file) << message;
        }
    }
}

// One catalogue with an entry for each rule. "%lld files" lists its English forms out of order and
// has a French plural in state new; Open has no source unit; Hidden is not to be translated; Gone
// is a stale extraction; Tap nests a plural in a device; Sub has two substitutions; and Empty has
// nothing but its key. The tests that use it depend on the order of these entries.
const std::string kCatalogue = XcStrings(
    "en",
    {
        {"%lld files",
         XcEntry({{"en", XcPlural({{"other", "%lld files"}, {"one", "%lld file"}})},
                  {"de", XcPlural({{"one", "%lld Datei"}, {"other", "%lld Dateien"}})},
                  {"fr", XcPlural({{"one", "%lld fichier"}, {"other", "x"}}, "new")}})},
        {"Open", XcEntry({{"de", XcUnit("Öffnen")},
                          {"fr", XcUnit("Ouvrir", "needs_review")},
                          {"ja", XcUnit("開く", "stale")}})},
        {"Hidden", XcEntry({{"de", XcUnit("Versteckt")}}, "\"shouldTranslate\" : false")},
        {"Gone", XcEntry({{"de", XcUnit("Weg")}}, "\"extractionState\" : \"stale\"")},
        {"Tap",
         XcEntry(
             {{"de",
               R"({"variations":{"device":{"mac":{"stringUnit":{"state":"translated","value":"Klicken"}},
            "other":{"variations":{"plural":{"one":{"stringUnit":{"state":"translated","value":"%d Tipp"}},
            "other":{"stringUnit":{"state":"translated","value":"%d Tipps"}}}}}}}})"}})},
        {"Sub",
         XcEntry({{"de", R"({"stringUnit":{"state":"translated","value":"%#@files@ in %#@dirs@"},
            "substitutions":{"files":{"argNum":1,"formatSpecifier":"lld","variations":{"plural":{
              "one":{"stringUnit":{"state":"translated","value":"%arg Datei"}},
              "other":{"stringUnit":{"state":"translated","value":"%arg Dateien"}}}}},
            "dirs":{"argNum":2,"formatSpecifier":"d","variations":{"plural":{
              "other":{"stringUnit":{"state":"translated","value":"%arg Ordnern"}}}}}}})"}})},
        {"Empty", "{}"},
    });

TEST(XcStringsReaderTest, OneTablePerLanguageSourceFirst) {
    const auto tables = Formats::ReadXcStrings(kCatalogue, {nullptr, "Localizable", false});
    // Three tables for en, de and fr, and two for the stale key. Japanese gets none, as its single
    // unit is stale.
    ASSERT_EQ(tables.size(), 5u);
    EXPECT_EQ(tables[0].Lang, "en");
    // The forms come out as one, other, although the file lists other first. Open, Tap, Sub and
    // Empty have no English unit, so the key serves as the text. Hidden appears in no table at
    // all.
    EXPECT_EQ(entriesOf(tables[0]), (Entries{{"%lld files", "one: %lld file\nother: %lld files"},
                                             {"Open", "Open"},
                                             {"Tap", "Tap"},
                                             {"Sub", "Sub"},
                                             {"Empty", "Empty"}}));
    EXPECT_EQ(tables[1].Lang, "de");
    // In a substitution %arg becomes the argument's own specifier: lld gives "%lld Datei" and d
    // gives "%d Ordnern". The variable dirs has just the form other, so Sub gives two lines and
    // not four. In Tap the device comes first in the label and the plural form second, and mac,
    // which has no plural, is labelled by the device alone.
    EXPECT_EQ(entriesOf(tables[1]),
              (Entries{{"%lld files", "one: %lld Datei\nother: %lld Dateien"},
                       {"Open", "Öffnen"},
                       {"Tap", "mac: Klicken\nother, one: %d Tipp\nother, other: %d Tipps"},
                       {"Sub",
                        "one, other: %lld Datei in %d Ordnern\nother, other: %lld Dateien "
                        "in %d Ordnern"}}));
    // New and stale units are left out; one needing review is kept.
    EXPECT_EQ(tables[2].Lang, "fr");
    // The plural in state new drops out, which leaves Open as the one French entry.
    EXPECT_EQ(entriesOf(tables[2]), (Entries{{"Open", "Ouvrir"}}));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(tables[i].Context, "Localizable");
    // A key no longer in the code is kept in tables of their own.
    EXPECT_EQ(tables[3].Lang, "de");
    EXPECT_EQ(tables[3].Context, "Localizable (stale)");
    EXPECT_EQ(entriesOf(tables[3]), (Entries{{"Gone", "Weg"}}));
    // The source language comes second here, unlike in the main tables. Gone has no English unit,
    // so its key is its text.
    EXPECT_EQ(tables[4].Lang, "en");
    EXPECT_EQ(tables[4].Context, "Localizable (stale)");
    EXPECT_EQ(entriesOf(tables[4]), (Entries{{"Gone", "Gone"}}));
}

// The source text a key shows, by the state of its source-language unit and its extraction
// state: a unit gives its text whatever its state, only a missing one makes the key its own text,
// and a stale extraction puts the key in the file's stale table.
TEST(XcStringsReaderTest, SourceUnitsGiveTheSourceTextWhateverTheirState) {
    // The last state is no state: it stands for an entry without a source unit. With the three
    // extraction states this makes 15 combinations.
    const std::string unitStates[] = {"translated", "needs_review", "new", "stale", ""};
    const std::string extractions[] = {"manual", "extracted_with_value", "stale"};
    for (const std::string& state : unitStates) {
        for (const std::string& extraction : extractions) {
            SCOPED_TRACE(state + " / " + extraction);
            std::vector<std::pair<std::string, std::string>> localizations{
                {"de", XcUnit("Suchen")}};
            // The source unit goes in front of the German one when there is one; otherwise the
            // entry has German alone.
            if (!state.empty())
                localizations.insert(localizations.begin(), {"en", XcUnit("Find", state)});
            const std::string bytes = XcStrings(
                "en", {{"1ui-PL-TkR.title",
                        XcEntry(localizations, "\"extractionState\" : \"" + extraction + "\"")}});
            const auto tables = Formats::ReadXcStrings(bytes, {nullptr, "Main", false});
            const std::string context = extraction == "stale" ? "Main (stale)" : "Main";
            // Tables are looked up by language and context, so this test does not depend on their
            // order.
            std::map<std::string, Entries> byTable;
            for (const auto& t : tables)
                byTable[t.Lang + "/" + t.Context] = entriesOf(t);
            const std::string source = state.empty() ? "1ui-PL-TkR.title" : "Find";
            // If the table is missing, the lookup adds an empty list and the comparison fails with
            // a readable message instead of throwing.
            EXPECT_EQ(byTable["en/" + context], (Entries{{"1ui-PL-TkR.title", source}}));
            // The translation goes into the same context as the source: a stale extraction moves
            // both to "Main (stale)".
            EXPECT_EQ(byTable["de/" + context], (Entries{{"1ui-PL-TkR.title", "Suchen"}}));
        }
    }
    // The forms of a source-language plural in state "new" are its text too.
    const auto tables = Formats::ReadXcStrings(
        XcStrings("en", {{"%lld files",
                          XcEntry({{"en", XcPlural({{"one", "%lld file"}, {"other", "%lld files"}},
                                                   "new")}})}}),
        {nullptr, "Main", false});
    // The same state in a translation leaves the entry out, as the French plural of kCatalogue
    // shows. Here at(0) throws if no table came back, where an index would read past the end.
    EXPECT_EQ(entriesOf(tables.at(0)),
              (Entries{{"%lld files", "one: %lld file\nother: %lld files"}}));
}

TEST(XcStringsReaderTest, MalformedCataloguesRaiseNamingTheFile) {
    TempDir dir;
    const auto file = FileItem::FromPath((dir / "Localizable.xcstrings").string());
    // 100000 arrays opened and none closed. The reader has to give up at its limit of 64 levels,
    // before the missing brackets come into play; a parser that recursed for every bracket could
    // run out of stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "[";
    // Variations five levels deep.
    std::string tooManyDevices = XcUnit("x");
    // Built from the inside out: each pass wraps what is there in one more device named other.
    // Five passes put five "other" into the path that the expected message lists.
    for (int i = 0; i < 5; ++i)
        tooManyDevices = R"({"variations":{"device":{"other":)" + tooManyDevices + "}}}";
    // The first four rows fail as JSON: text that breaks off, a key that is not valid UTF-8 (C3
    // opens a two-byte sequence and 28 does not continue it), too deep a nesting, and a number
    // beyond the range of a double. The others are valid JSON of the wrong shape, and their
    // messages lead to the place: the key, then the language, then the variations passed through.
    const std::pair<std::string, std::string> cases[] = {
        {"Not a String Catalog: parse error at line 1", "{\"sourceLanguage\" : "},
        {"Not a String Catalog: parse error",
         "{\"sourceLanguage\":\"en\",\"strings\":{\"\xC3\x28\":{}}}"},
        {"Not a String Catalog: JSON nested deeper than 64 levels", deep},
        {"Not a String Catalog: number overflow",
         "{\"sourceLanguage\":\"en\",\"strings\":{},\"n\":1e99999}"},
        {"The catalogue is array, not an object", "[]"},
        {"The catalogue names no \"sourceLanguage\"", "{\"strings\":{}}"},
        {"The catalogue: \"strings\" is array, not object",
         "{\"sourceLanguage\":\"en\",\"strings\":[]}"},
        {"Key \"k\" is string, not an object", XcStrings("en", {{"k", "\"x\""}})},
        {"Key \"k\", \"de\": \"value\" is number, not string",
         XcStrings("en", {{"k", XcEntry({{"de", R"({"stringUnit":{"value":12}})"}})}})},
        {"Key \"k\", \"de\": \"stringUnit\" is array, not object",
         XcStrings("en", {{"k", XcEntry({{"de", R"({"stringUnit":[]})"}})}})},
        {"Key \"k\": \"shouldTranslate\" is string, not boolean",
         XcStrings("en", {{"k", XcEntry({}, "\"shouldTranslate\" : \"no\"")}})},
        {"Key \"k\", \"de\", \"other\", \"other\", \"other\", \"other\", \"other\": variations "
         "nested",
         XcStrings("en", {{"k", XcEntry({{"de", tooManyDevices}})}})},
    };
    for (const auto& [message, bytes] : cases) {
        try {
            Formats::ReadXcStrings(bytes, {file, "Localizable", true});
            // A row that reads without an error is reported by its message, and the loop goes on.
            ADD_FAILURE() << message << ": read without an error";
        } catch (const CustomException& e) {
            EXPECT_EQ(e.Message().substr(0, message.size()), message);
            EXPECT_EQ(e.File, file) << message;
        }
    }
}

TEST(AppleFormatsTest, TheTableReadsEachByItsExtension) {
    // The function pointers are compared, which shows the choice of reader without reading
    // anything. The extension counts in any letter case, as .XCSTRINGS shows.
    EXPECT_EQ(Formats::ForFile("Localizable.stringsdict")->Read, &Formats::ReadStringsDict);
    EXPECT_EQ(Formats::ForFile("Localizable.XCSTRINGS")->Read, &Formats::ReadXcStrings);
    // A file of another kind gives null, so a caller has to test the result before using it, as
    // the test below does.
    EXPECT_EQ(Formats::ForFile("Localizable.strings"), nullptr);
}

// Every plural dictionary and String Catalog of the real-data folder reads in both modes.
TEST(AppleFormatsTest, EveryRealFileReads) {
    const fs::path realData = RealDataDir();
    // Without the folder the test counts as skipped, not as passed.
    if (realData.empty())
        GTEST_SKIP() << "no real-data folder";
    // Sums over the files of one kind. keys counts entries, variants the lines of their texts, and
    // languages the tables, so a language with a stale table counts twice.
    struct Figures {
        int files = 0;
        std::size_t keys = 0, variants = 0;
        std::size_t languages = 0;
    };
    Figures dict, cat;
    for (const auto& item : fs::recursive_directory_iterator(realData)) {
        const std::string name = item.path().filename().string();
        const auto format = Formats::ForFile(name);
        // Passes over whatever has no reader here, and folders whose names look like such files.
        if (!format || !item.is_regular_file())
            continue;
        // Anything not read by ReadStringsDict is counted with the String Catalogs, so a further
        // format would need figures of its own.
        Figures& f = format->Read == &Formats::ReadStringsDict ? dict : cat;
        // Each file is read twice. The tolerant pass checks that reading succeeds and gives
        // tables, and then stops; the figures come from the strict pass alone, so that no file is
        // counted twice.
        for (const bool tolerant : {false, true}) {
            std::vector<Formats::Table> tables;
            // The assertion ends the whole test at the first file that raises, and prints its
            // path.
            ASSERT_NO_THROW(
                tables = Formats::ReadFile(FileItem::FromPath(item.path().string()), tolerant))
                << item.path();
            ASSERT_FALSE(tables.empty()) << item.path();
            if (tolerant)
                continue;
            ++f.files;
            f.languages += tables.size();
            for (const auto& t : tables) {
                f.keys += t.Entries->Count();
                for (std::size_t i = 0; i < t.Entries->Count(); ++i) {
                    const std::string_view v = t.Entries->ValueAt(i);
                    // Lines are separated, not ended, by a line feed, hence the 1: "one: %d
                    // file\nother: %d files" holds one line feed and counts as 2. A text with line
                    // breaks of its own counts each of its lines.
                    f.variants += 1 + std::count(v.begin(), v.end(), '\n');
                }
            }
        }
    }
    std::cout << "plural dictionaries: " << dict.files << " files, " << dict.keys << " entries, "
              << dict.variants << " lines\n"
              << "String Catalogs: " << cat.files << " files, " << cat.languages << " tables, "
              << cat.keys << " entries, " << cat.variants << " lines\n";
    // Both kinds must be present. Otherwise a folder without any such file would pass with nothing
    // read.
    EXPECT_GT(dict.files, 0);
    EXPECT_GT(cat.files, 0);
}

}  // namespace
}  // namespace verbarium
