// Loading one resource file into a string table: the choice of reader by the first six bytes, the
// property-list strings reader and the compiled-interface reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <regex>

#include "catalogue/formats/PlistReaders.h"
#include "catalogue/model/Translations.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesPlist.h"

namespace verbarium {
namespace {

using fixtures::PlistNode;
using fixtures::StringEntries;

// Lists what a search for the empty text finds, in the order Find returns it, so a comparison with
// StringEntries checks order as well as content. A Translations whose perKey is null gives an
// empty list here too. A test that must tell "no table" from "table without entries" therefore has
// to check perKey itself.
StringEntries entriesOf(const Translations& t) {
    StringEntries out;
    for (const Pair& p : t.Find("", true, true))
        out.emplace_back(p.Left.StringValue(), p.Right.StringValue());
    return out;
}

// Debugging holds its messages and error count outside the fixture, so both hooks reset it: SetUp
// drops what an earlier test logged, and TearDown leaves nothing behind for the next. Without this
// the checks on AllMessages() and ErrorsCount() would depend on the order of the tests.
class LoadFromFileTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }

    // Goes through a real file on disk, because LoadFromFile takes a FileItem and not bytes.
    // Several loops pass the same name in each round, so they rely on WriteFile replacing the
    // content left by the round before.
    std::shared_ptr<FileItem> file(const std::string& name, const std::string& bytes) {
        return FileItem::FromPath(fixtures::WriteFile(mDir / name, bytes).string());
    }

    // GoogleTest builds a new fixture object for each test, so this member is constructed anew
    // each time and files are shared only within one test.
    fixtures::TempDir mDir;
};

// Which reader a file reaches shows in what comes of it: the text reader rejects bytes that are not
// text, the compiled-interface reader wants "$objects", the property-list reader returns the root.
TEST_F(LoadFromFileTest, TheFirstSixBytesChooseTheReader) {
    // A keyed archive and a strings file are both binary property lists, so their first bytes are
    // the same. What separates them in the cases below is the isNib flag and the "$objects" entry.
    const std::string keyedArchive = fixtures::NibArchive({{"Quit", "Beenden"}});
    const std::string binaryStrings = fixtures::StringsBinary({{"Open", "Öffnen"}});
    // Nothing and Entries both end without an exception and differ in perKey: Nothing leaves it
    // null, while Entries needs a table, even one with no entries. NotText and NoObjects are the
    // two ways to fail, and both must leave perKey null.
    enum class Outcome { Nothing, Entries, NotText, NoObjects };
    struct Case {
        const char* name;
        std::string bytes;
        bool isNib;
        Outcome outcome;
        StringEntries entries;
    };
    // Several inputs appear twice with isNib switched, which shows how far the flag decides once
    // the prefix is known. "NIBArc" put before a keyed archive that would otherwise load gives
    // nothing, so the prefix wins over what follows it. The five-byte inputs lie just under the
    // six bytes of a prefix: "bplis" is not taken for "bplist" and goes to the text reader, or
    // gives nothing as an interface file.
    const Case cases[] = {
        {"NIBArc form, interface file", "NIBArchive\x01\x02 anything", true, Outcome::Nothing, {}},
        {"NIBArc form, strings file", "NIBArchive\x01\x02 anything", false, Outcome::Nothing, {}},
        {"NIBArc in other letter case", "nibarcHIVE", false, Outcome::Nothing, {}},
        {"NIBArc before a keyed archive", "NIBArc" + keyedArchive, true, Outcome::Nothing, {}},
        {"binary strings as interface", binaryStrings, true, Outcome::NoObjects, {}},
        {"keyed archive as interface", keyedArchive, true, Outcome::Entries, {{"Quit", "Beenden"}}},
        {"binary strings", binaryStrings, false, Outcome::Entries, {{"Open", "Öffnen"}}},
        {"text strings", "\"Open\" = \"Öffnen\";", false, Outcome::Entries, {{"Open", "Öffnen"}}},
        {"text strings as interface", "\"Open\" = \"Öffnen\";", true, Outcome::Nothing, {}},
        {"five bytes of a strings file", "/**/ ", false, Outcome::Entries, {}},
        // Read as text, whose first key is not quoted.
        {"five bytes that start like NIBArc", "NIBAr", false, Outcome::NotText, {}},
        {"five bytes that start like bplist", "bplis", false, Outcome::NotText, {}},
        {"five bytes as interface", "bplis", true, Outcome::Nothing, {}},
        {"five bytes that are no text", "\x01bpli", false, Outcome::NotText, {}},
        {"empty strings file", "", false, Outcome::Entries, {}},
        {"empty interface file", "", true, Outcome::Nothing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, so perKey starts out null and a non-null value can only come
        // from this load.
        Translations t("de", "Context");
        const auto f = file("resource", c.bytes);
        switch (c.outcome) {
            case Outcome::Nothing:
                t.LoadFromFile(f, c.isNib);
                EXPECT_EQ(t.perKey, nullptr);
                EXPECT_TRUE(t.Find("", true, true).empty());
                break;
            case Outcome::Entries:
                t.LoadFromFile(f, c.isNib);
                ASSERT_NE(t.perKey, nullptr);
                EXPECT_EQ(entriesOf(t), c.entries);
                break;
            case Outcome::NotText:
                try {
                    t.LoadFromFile(f, c.isNib);
                    ADD_FAILURE() << "no exception";
                } catch (const CustomException& e) {
                    const std::string m = e.Message();
                    EXPECT_TRUE(m == "File is not a valid text file or has unsupported encoding" ||
                                m.starts_with("Syntax error at pos 2, line 1, column 1: "))
                        << m;
                }
                EXPECT_EQ(t.perKey, nullptr);
                break;
            case Outcome::NoObjects:
                // The bytes are a valid property list with a dictionary as root, so the reader
                // gets as far as asking for "$objects", and that lookup is what raises.
                EXPECT_THROW(t.LoadFromFile(f, c.isNib), KeyNotFoundException);
                EXPECT_EQ(t.perKey, nullptr);
                break;
        }
    }
    // Checked once after the loop, so it covers the cases that give nothing and those that raise:
    // neither kind leaves a message in the log.
    EXPECT_TRUE(Debugging::AllMessages().empty());
}

TEST_F(LoadFromFileTest, BinaryStringsYieldExactlyTheirEntries) {
    Translations t("de", "Localizable");
    // The file is named like the context here, but the tests with "resource" load just as well, so
    // the result does not hang on the name.
    t.LoadFromFile(file("Localizable.strings",
                        fixtures::StringsBinary({{"Open", "Öffnen"}, {"Save", "Sichern"}})),
                   false);
    EXPECT_EQ(entriesOf(t), (StringEntries{{"Open", "Öffnen"}, {"Save", "Sichern"}}));

    // Keys that differ only in letter case are one key of the table.
    Translations twice("de", "Localizable");
    // Only the number of keys and the lookup in lower case are checked; which of "Abbrechen" and
    // "X" survives is left open. This holds for a strict table. The tolerant test further down
    // shows "quit" and "Quit" as two entries.
    twice.LoadFromFile(
        file("Twice.strings", fixtures::StringsBinary({{"Cancel", "Abbrechen"}, {"CANCEL", "X"}})),
        false);
    ASSERT_NE(twice.perKey, nullptr);
    EXPECT_EQ(twice.perKey->Count(), 1u);
    EXPECT_TRUE(twice.perKey->HasKey("cancel"));

    // A value of another kind is kept and searched as its text.
    Translations numbers("de", "Counts");
    numbers.LoadFromFile(
        file("Counts.strings",
             fixtures::BinaryPlist(PlistNode::Dict({{"Max", PlistNode::Int(42)}}))),
        false);
    EXPECT_EQ(entriesOf(numbers), (StringEntries{{"Max", "42"}}));
}

// The object list is walked with the three-state rule: an object with "NS.string" and "NSDev"
// starts an entry, the next string is its key, the string after that its value.
TEST_F(LoadFromFileTest, CompiledInterfaceTakesTheStringsAfterEachStringObject) {
    // One start object serves all cases. The cases without NSDev, without NS.string or with other
    // letter case build their own dictionary instead, to vary just the field names.
    const PlistNode start = fixtures::NibStringObject();
    const auto s = [](const char* text) { return PlistNode::String(text); };
    struct Case {
        const char* name;
        std::vector<PlistNode> objects;
        StringEntries entries;
    };
    // Anything but a string in the place of key or value drops the entry begun. For start, "Quit",
    // 7, "Beenden" the number ends the entry, and "Beenden" then stands outside any entry and is
    // ignored. A second start object also drops "Quit", but waits for a key at once, so "Open" and
    // "Öffnen" become an entry. A plain dictionary in the same place does not, and the two strings
    // after it are lost.
    const Case cases[] = {
        {"one entry", {start, s("Quit"), s("Beenden")}, {{"Quit", "Beenden"}}},
        {"a number before the key", {start, PlistNode::Int(7), s("Quit"), s("Beenden")}, {}},
        {"a number between key and value", {start, s("Quit"), PlistNode::Int(7), s("Beenden")}, {}},
        {"a nil between key and value", {start, s("Quit"), PlistNode::Uid(3), s("Beenden")}, {}},
        {"NS.string without NSDev",
         {PlistNode::Dict({{"NS.string", s("x")}}), s("Quit"), s("Beenden")},
         {}},
        {"NSDev without NS.string",
         {PlistNode::Dict({{"NSDev", s("x")}}), s("Quit"), s("Beenden")},
         {}},
        {"field names in other letter case",
         {PlistNode::Dict({{"ns.STRING", s("x")}, {"nsdev", s("y")}}), s("Quit"), s("Beenden")},
         {{"Quit", "Beenden"}}},
        {"strings without a start object", {s("Quit"), s("Beenden")}, {}},
        {"a third string starts nothing",
         {start, s("Quit"), s("Beenden"), s("Stray")},
         {{"Quit", "Beenden"}}},
        {"a start object instead of the value",
         {start, s("Quit"), start, s("Open"), s("Öffnen")},
         {{"Open", "Öffnen"}}},
        {"another dictionary instead of the value",
         {start, s("Quit"), PlistNode::Dict({}), s("Open"), s("Öffnen")},
         {}},
        {"a later value replaces an earlier one",
         {start, s("Quit"), s("Beenden"), start, s("QUIT"), s("Ende")},
         {{"Quit", "Ende"}}},
        {"UTF-16 strings",
         {start, PlistNode::Utf16String("Größe"), PlistNode::Utf16String("サイズ")},
         {{"Größe", "サイズ"}}},
        {"an empty object list", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Translations t("en", "MainMenu");
        // KeyedArchive wraps the listed objects into an archive, so each case states only the part
        // the reader walks through.
        t.LoadFromFile(file("MainMenu.nib", fixtures::KeyedArchive(c.objects)), true);
        ASSERT_NE(t.perKey, nullptr);  // a new dictionary even when it finds nothing
        // The replacement case also shows whose spelling stays: "QUIT" finds the entry of "Quit",
        // which takes the value "Ende" but keeps its first key. Within one archive a later value
        // simply wins; the conflict error belongs to the merge of separate files.
        EXPECT_EQ(entriesOf(t), c.entries);
    }
}

TEST_F(LoadFromFileTest, AnXmlKeyedArchiveIsReadToo) {
    const std::string xml = fixtures::XmlPlist(PlistNode::Dict(
        {{"$objects",
          PlistNode::Array({PlistNode::String("$null"),
                            PlistNode::Dict({{"NS.string", PlistNode::String("Quit")},
                                             {"NSDev", PlistNode::Int(0)}}),
                            PlistNode::String("Quit"), PlistNode::String("Beenden")})}}));
    // The XML form has no object references; the reader only asks that the fields be there.
    Translations t("en", "MainMenu");
    // "$null" stands first in the list and is passed over, since no start object comes before it.
    // NSDev is a number here and a string in other cases, and both are accepted.
    t.LoadFromFile(file("MainMenu.nib", xml), true);
    EXPECT_EQ(entriesOf(t), (StringEntries{{"Quit", "Beenden"}}));
}

// Errors of a property list of the wrong shape travel out of LoadFromFile; the table keeps what it
// had.
TEST_F(LoadFromFileTest, ArchivesOfTheWrongShapeRaiseAndMergeNothing) {
    // The state before and after each failed load. Comparing the full list would also reveal
    // entries merged before the error was raised.
    const StringEntries before{{"Kept", "Behalten"}};
    // The same bytes go to both readers, so the different wording of the two errors, "archive"
    // against "property list", shows which reader refused them.
    const auto arrayRoot = fixtures::BinaryPlist(PlistNode::Array({PlistNode::String("x")}));
    struct Case {
        const char* name;
        std::string bytes;
        bool isNib;
        // The expected TypeName() of the exception, compared as text. This pins the exact type
        // although the catch below takes any RuntimeException.
        const char* type;
        // A null message means that the wording is not fixed; the message must then merely not be
        // empty.
        const char* message;
    };
    const Case cases[] = {
        {"archive without $objects",
         fixtures::BinaryPlist(PlistNode::Dict({{"$top", PlistNode::Dict({})}})), true,
         "KeyNotFoundException", nullptr},
        {"$objects that is a dictionary",
         fixtures::BinaryPlist(PlistNode::Dict({{"$objects", PlistNode::Dict({})}})), true,
         "TypeMismatchException", "The \"$objects\" entry is Dictionary, not an array"},
        {"interface whose root is an array", arrayRoot, true, "IllegalCastException",
         "The root of the archive is Array, not a dictionary"},
        {"strings whose root is an array", arrayRoot, false, "IllegalCastException",
         "The root of the property list is Array, not a dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Translations t("en", "MainMenu");
        // A fresh Translations has a null perKey. Adding an empty table creates it, and only then
        // can Set store the entry that must survive.
        t.AddFromTable(std::make_shared<TextTable>());
        t.perKey->Set("Kept", "Behalten");
        try {
            t.LoadFromFile(file("Broken", c.bytes), c.isNib);
            ADD_FAILURE() << "no exception";
        } catch (const RuntimeException& e) {
            EXPECT_STREQ(e.TypeName(), c.type);
            if (c.message) {
                EXPECT_EQ(e.Message(), c.message);
            }
            EXPECT_FALSE(e.Message().empty());
        }
        // Runs after the exception has been handled, so it proves that the error left the earlier
        // table neither emptied nor replaced.
        EXPECT_EQ(entriesOf(t), before);
    }
}

// A file that says "bplist" but is damaged is no property list: both readers give nothing, nothing
// is raised or logged, and the table stays as it was.
TEST_F(LoadFromFileTest, DamagedBinaryPropertyListsMergeNothing) {
    const std::string good = fixtures::StringsBinary({{"Open", "Öffnen"}});
    // All five begin with "bplist" and so pass the choice by prefix; the damage lies behind it. A
    // binary property list ends in a 32-byte trailer with the sizes and offsets needed to read it.
    // Cutting off 10 bytes makes the reader take the wrong 32 bytes as trailer, and 40 bytes of
    // 0xff after the 8-byte header fill the whole trailer with huge values.
    const std::string damaged[] = {
        "bplist",
        "bplist00",
        good.substr(0, good.size() - 10),             // trailer cut off
        good.substr(0, 8) + std::string(40, '\xff'),  // offsets beyond the file
        "bplist00" + std::string(200, '\0'),
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        const auto f = file("Damaged.strings", bytes);
        // The two readers are called directly first, because through LoadFromFile a null result
        // shows only as a table that did not change.
        EXPECT_EQ(PlistReaders::PlistStrings(bytes, f, false), nullptr);
        EXPECT_EQ(PlistReaders::NibStrings(bytes, f, false), nullptr);
        for (bool isNib : {false, true}) {
            // Two loads into the same object: the first with perKey null, which must stay null and
            // not become an empty table, the second with an entry in place, which must stay as it
            // is.
            Translations t("de", "Localizable");
            t.LoadFromFile(f, isNib);
            EXPECT_EQ(t.perKey, nullptr);
            t.AddFromTable(std::make_shared<TextTable>());
            t.perKey->Set("Kept", "Behalten");
            t.LoadFromFile(f, isNib);
            EXPECT_EQ(entriesOf(t), (StringEntries{{"Kept", "Behalten"}}));
        }
    }
    // Covers the direct reader calls as well as the loads. Tolerant mode is different: there the
    // same kind of damage raises an exception with a reason.
    EXPECT_TRUE(Debugging::AllMessages().empty());
}

TEST_F(LoadFromFileTest, AFileThatCannotBeOpenedRaisesAndLeavesTheTableAlone) {
    Translations t("de", "Localizable");
    t.AddFromTable(std::make_shared<TextTable>());
    t.perKey->Set("Kept", "Behalten");
    // Writing a file below it turns "folder.strings" into a directory. The path then exists but
    // cannot be read as a file, unlike "missing.strings", which does not exist at all.
    fixtures::WriteFile(mDir / "folder.strings" / "inside", "x");
    for (const char* name : {"missing.strings", "folder.strings"}) {
        SCOPED_TRACE(name);
        for (bool isNib : {false, true}) {
            // Built outside EXPECT_THROW on purpose: making a FileItem for a missing path or a
            // folder must succeed, and the error has to come from the load.
            const auto f = FileItem::FromPath((mDir / name).string());
            EXPECT_THROW(t.LoadFromFile(f, isNib), IOException);
        }
    }
    // A null file is an error of its own type and not treated as a file that is missing or empty.
    EXPECT_THROW(t.LoadFromFile(nullptr, false), NilObjectException);
    // Five failed loads, two names with two flags each and the null file, have run on this one
    // table by now.
    EXPECT_EQ(entriesOf(t), (StringEntries{{"Kept", "Behalten"}}));
}

// A second file of the same table adds its new keys; a key it gives another value raises the
// conflict error.
TEST_F(LoadFromFileTest, FilesOfOneTableMerge) {
    Translations t("en", "MainMenu");
    t.LoadFromFile(file("MainMenu.nib", fixtures::NibArchive({{"Quit", "Quit"}, {"Open", "Open"}})),
                   true);
    // "quit" with the value "QUIT" meets "Quit" with the value "Quit". Key and value differ from
    // the first file in letter case alone, which is no conflict in strict mode: the first spelling
    // of both stays, and only "Close" is added, at the end.
    t.LoadFromFile(
        file("MainMenu.strings", fixtures::StringsText({{"quit", "QUIT"}, {"Close", "Close"}})),
        false);
    EXPECT_EQ(entriesOf(t),
              (StringEntries{{"Quit", "Quit"}, {"Open", "Open"}, {"Close", "Close"}}));
    // "Öffnen" against "Open" is a real difference, so the merge raises InternalError, and the
    // check below shows that the first value is still there.
    EXPECT_THROW(
        t.LoadFromFile(file("Other.strings", fixtures::StringsBinary({{"Open", "Öffnen"}})), false),
        InternalError);
    EXPECT_EQ(t.perKey->Find("Open"), "Open");
}

// Tolerant: a conflicting value of a later file keeps the first value, is logged with that file,
// and the merge goes on with the next key. Keys are exact: "quit" is not "Quit".
TEST_F(LoadFromFileTest, TolerantConflictKeepsTheFirstValueAndGoesOn) {
    Translations t("en", "MainMenu");
    // Set before the first load, so both files are merged under the tolerant rules.
    t.Tolerant = true;
    t.LoadFromFile(file("MainMenu.nib", fixtures::NibArchive({{"Quit", "Quit"}, {"Open", "Open"}})),
                   true);
    // The conflicting key comes first in the file, so the entries for "Close" and "quit" prove
    // that the merge went on after it.
    const auto later =
        file("MainMenu.strings",
             fixtures::StringsText({{"Open", "Öffnen"}, {"Close", "Close"}, {"quit", "Exit"}}));
    t.LoadFromFile(later, false);
    EXPECT_EQ(
        entriesOf(t),
        (StringEntries{{"Quit", "Quit"}, {"Open", "Open"}, {"Close", "Close"}, {"quit", "Exit"}}));
    // The message names the rejected value first and the kept one second, then the path of the
    // later file. A conflict is logged once and also counts as one error.
    EXPECT_EQ(
        Debugging::AllMessages(),
        (std::vector<std::string>{"Conflicting values for same key \"Open\": <Öffnen> vs <Open> [" +
                                  later->NativePath() + "]"}));
    EXPECT_EQ(Debugging::ErrorsCount(), 1);
}

// Tolerant: what the strict readers pass over in silence raises, with the reason, so that the
// catalogue can list the file; what they read, they still read.
TEST_F(LoadFromFileTest, TolerantReadersSayWhyAFileCannotBeRead) {
    // Its first 20 bytes are used for the damaged cases: enough to keep the "bplist" prefix, so
    // the binary reader is still chosen, but too short to hold the 32-byte trailer.
    const std::string good = fixtures::StringsBinary({{"Open", "Öffnen"}});
    // The first four cases give nothing without an error in strict mode. The "XML property list"
    // reason shows that an interface file without the binary prefix is tried as XML. The NIBArc
    // form stays silent even here. The unquoted key goes the other way: tolerant mode reads the
    // entry.
    const struct {
        const char* name;
        std::string bytes;
        bool isNib;
        const char* reason;  // the start of the message; nullptr: read without an error
        StringEntries entries;
    } cases[] = {
        {"damaged binary strings", good.substr(0, 20), false, "Binary property list: ", {}},
        {"damaged interface", good.substr(0, 20), true, "Binary property list: ", {}},
        {"empty interface", "", true, "The property-list data is empty.", {}},
        {"text as interface", "\"a\" = \"b\";", true, "XML property list: ", {}},
        {"NIBArc form", "NIBArchive", true, nullptr, {}},
        {"unquoted text strings", "Open = \"Öffnen\";", false, nullptr, {{"Open", "Öffnen"}}},
        {"binary strings", good, false, nullptr, {{"Open", "Öffnen"}}},
        {"empty strings file", "", false, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Translations t("de", "Localizable");
        t.Tolerant = true;
        const auto f = file("resource", c.bytes);
        // Cases without a reason must load. The comparison goes through entriesOf alone, so it
        // does not tell a null table from an empty one; the NIBArc form and the empty strings file
        // both expect an empty list.
        if (c.reason == nullptr) {
            t.LoadFromFile(f, c.isNib);
            EXPECT_EQ(entriesOf(t), c.entries);
            continue;
        }
        try {
            t.LoadFromFile(f, c.isNib);
            ADD_FAILURE() << "no exception";
        } catch (const CustomException& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // rest of the message may vary.
            EXPECT_EQ(e.Message().rfind(c.reason, 0), 0u) << e.Message();
            // The exception carries the very FileItem that was loaded, which lets a caller name
            // the file without keeping track of it.
            EXPECT_EQ(e.File, f);
        }
        EXPECT_EQ(t.perKey, nullptr);
    }
    Translations t("de", "Localizable");
    t.Tolerant = true;
    // A file that cannot be opened stays an IOException in tolerant mode and is not turned into a
    // reason for unreadable content.
    EXPECT_THROW(t.LoadFromFile(FileItem::FromPath((mDir / "missing").string()), true),
                 IOException);
    EXPECT_TRUE(Debugging::AllMessages().empty());
}

// Every .strings file of the real-world trees, loaded strictly and then tolerantly: the figures
// before and after, each file the tolerant mode still cannot read with its reason, and the same
// entries in both modes for every file the strict mode reads.
TEST_F(LoadFromFileTest, RealDataStringsFilesStrictThenTolerant) {
    namespace fs = std::filesystem;
    // An empty path means that no such folder is set up, and the test is then skipped, not failed.
    const fs::path root = fixtures::RealDataDir();
    if (root.empty())
        GTEST_SKIP() << "no real-data folder";
    // A file counts in exactly one of the three numbers per mode; reasons splits failed by kind of
    // error.
    struct Figures {
        int entries = 0, empty = 0, failed = 0;
        std::map<std::string, int> reasons;
    };
    auto reasonOf = [](const std::string& message) {
        return std::regex_replace(message.substr(0, message.find(": ")), std::regex("[0-9]+"), "N");
    };
    Figures strict, tolerant;
    std::vector<std::string> unreadable;
    int total = 0;
    // With an error_code the iterator reports a folder it cannot enter through ec instead of
    // throwing. The loop condition tests ec, so the walk stops there and total counts the files
    // seen so far.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->path().extension() != ".strings" || !it->is_regular_file())
            continue;
        ++total;
        const auto f = FileItem::FromPath(it->path().string());
        // Index 0 is the strict result and index 1 the tolerant one, as the bool is used as index.
        // A load that raises leaves its slot without a value, which is different from an empty
        // list.
        std::optional<StringEntries> read[2];
        for (bool isTolerant : {false, true}) {
            Figures& figures = isTolerant ? tolerant : strict;
            // A table of its own for each file and mode, so entries of different files never meet
            // and no merge conflict can arise.
            Translations t("xx", "Context");
            t.Tolerant = isTolerant;
            try {
                t.LoadFromFile(f, false);
                read[isTolerant] = entriesOf(t);
                ++(read[isTolerant]->empty() ? figures.empty : figures.entries);
            } catch (const RuntimeException& e) {
                ++figures.failed;
                ++figures.reasons[std::string(e.TypeName()) + ": " + reasonOf(e.Message())];
                if (isTolerant)
                    unreadable.push_back(fs::relative(it->path(), root).string() + ": " +
                                         e.Message());
            }
        }
        // Files the strict mode refuses are not compared. Where strict mode succeeded, a tolerant
        // failure also breaks the equality, since an optional without a value differs from one
        // with a value.
        if (read[0]) {
            EXPECT_EQ(read[1], read[0]) << it->path();
        }
    }
    for (const auto& [name, figures] : {std::pair{"strict", &strict}, {"tolerant", &tolerant}}) {
        std::cout << "[ figures  ] " << name << ": " << total << " .strings files, "
                  << figures->entries << " with entries, " << figures->empty << " empty, "
                  << figures->failed << " failed\n";
        for (const auto& [reason, count] : figures->reasons)
            std::cout << "[ reasons  ] " << name << ": " << count << " x " << reason << "\n";
    }
    for (const std::string& line : unreadable)
        std::cout << "[ skipped  ] " << line << "\n";
    // Without this, a folder holding no .strings file would pass, because the next check would
    // compare 0 with 0.
    ASSERT_GT(total, 0);
    // Integer division rounds the limit down: for 250 files it is 24750 / 100 = 247, so three may
    // fail. Files without entries count as read.
    EXPECT_GE(tolerant.entries + tolerant.empty, total * 99 / 100);
    EXPECT_EQ(tolerant.failed, static_cast<int>(unreadable.size()));
}

}  // namespace
}  // namespace verbarium
