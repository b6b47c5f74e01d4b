// Loading one resource file into a string table: the choice of reader by the first six bytes, the
// property-list strings reader and the compiled-interface reader.
#include <gtest/gtest.h>

#include "catalogue/PlistReaders.h"
#include "catalogue/Translations.h"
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

StringEntries entriesOf(const Translations& t) {
    StringEntries out;
    for (const Pair& p : t.Find("", true, true))
        out.emplace_back(p.Left.StringValue(), p.Right.StringValue());
    return out;
}

class LoadFromFileTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }

    std::shared_ptr<FileItem> file(const std::string& name, const std::string& bytes) {
        return FileItem::FromPath(fixtures::WriteFile(mDir / name, bytes).string());
    }

    fixtures::TempDir mDir;
};

// Which reader a file reaches shows in what comes of it: the text reader rejects bytes that are not
// text, the compiled-interface reader wants "$objects", the property-list reader returns the root.
TEST_F(LoadFromFileTest, TheFirstSixBytesChooseTheReader) {
    const std::string keyedArchive = fixtures::NibArchive({{"Quit", "Beenden"}});
    const std::string binaryStrings = fixtures::StringsBinary({{"Open", "Öffnen"}});
    enum class Outcome { Nothing, Entries, NotText, NoObjects };
    struct Case {
        const char* name;
        std::string bytes;
        bool isNib;
        Outcome outcome;
        StringEntries entries;
    };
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
        {"five bytes of a strings file", "\"a\"  ", false, Outcome::Entries, {}},
        {"five bytes that start like NIBArc", "NIBAr", false, Outcome::NotText, {}},
        {"five bytes that start like bplist", "bplis", false, Outcome::NotText, {}},
        {"five bytes as interface", "bplis", true, Outcome::Nothing, {}},
        {"empty strings file", "", false, Outcome::NotText, {}},
        {"empty interface file", "", true, Outcome::Nothing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
                    EXPECT_EQ(e.Message(),
                              "File is not a valid text file or has unsupported encoding");
                }
                EXPECT_EQ(t.perKey, nullptr);
                break;
            case Outcome::NoObjects:
                EXPECT_THROW(t.LoadFromFile(f, c.isNib), KeyNotFoundException);
                EXPECT_EQ(t.perKey, nullptr);
                break;
        }
    }
    EXPECT_TRUE(Debugging::AllMessages().empty());
}

TEST_F(LoadFromFileTest, BinaryStringsYieldExactlyTheirEntries) {
    Translations t("de", "Localizable");
    t.LoadFromFile(file("Localizable.strings",
                        fixtures::StringsBinary({{"Open", "Öffnen"}, {"Save", "Sichern"}})),
                   false);
    EXPECT_EQ(entriesOf(t), (StringEntries{{"Open", "Öffnen"}, {"Save", "Sichern"}}));

    // Keys that differ only in letter case are one key of the table.
    Translations twice("de", "Localizable");
    twice.LoadFromFile(
        file("Twice.strings", fixtures::StringsBinary({{"Cancel", "Abbrechen"}, {"CANCEL", "X"}})),
        false);
    ASSERT_NE(twice.perKey, nullptr);
    EXPECT_EQ(twice.perKey->Count(), 1u);
    EXPECT_TRUE(twice.perKey->HasKey("cancel"));

    // A value of another kind keeps its kind in the table and is searched as text.
    Translations numbers("de", "Counts");
    numbers.LoadFromFile(
        file("Counts.strings",
             fixtures::BinaryPlist(PlistNode::Dict({{"Max", PlistNode::Int(42)}}))),
        false);
    EXPECT_TRUE(numbers.perKey->Value("Max").IsNumeric());
    EXPECT_EQ(entriesOf(numbers), (StringEntries{{"Max", "42"}}));
}

// The object list is walked with the three-state rule: an object with "NS.string" and "NSDev"
// starts an entry, the next string is its key, the string after that its value.
TEST_F(LoadFromFileTest, CompiledInterfaceTakesTheStringsAfterEachStringObject) {
    const PlistNode start = fixtures::NibStringObject();
    const auto s = [](const char* text) { return PlistNode::String(text); };
    struct Case {
        const char* name;
        std::vector<PlistNode> objects;
        StringEntries entries;
    };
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
        t.LoadFromFile(file("MainMenu.nib", fixtures::KeyedArchive(c.objects)), true);
        ASSERT_NE(t.perKey, nullptr);  // a new dictionary even when it finds nothing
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
    t.LoadFromFile(file("MainMenu.nib", xml), true);
    EXPECT_EQ(entriesOf(t), (StringEntries{{"Quit", "Beenden"}}));
}

// Errors of a property list of the wrong shape travel out of LoadFromFile; the table keeps what it
// had.
TEST_F(LoadFromFileTest, ArchivesOfTheWrongShapeRaiseAndMergeNothing) {
    const StringEntries before{{"Kept", "Behalten"}};
    const auto arrayRoot = fixtures::BinaryPlist(PlistNode::Array({PlistNode::String("x")}));
    struct Case {
        const char* name;
        std::string bytes;
        bool isNib;
        const char* type;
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
        t.AddFromDict(MakeDictionary());
        t.perKey->SetValue("Kept", "Behalten");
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
        EXPECT_EQ(entriesOf(t), before);
    }
}

// A file that says "bplist" but is damaged is no property list: both readers give nothing, nothing
// is raised or logged, and the table stays as it was.
TEST_F(LoadFromFileTest, DamagedBinaryPropertyListsMergeNothing) {
    const std::string good = fixtures::StringsBinary({{"Open", "Öffnen"}});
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
        EXPECT_EQ(PlistReaders::ReadPlistStrings(f), nullptr);
        EXPECT_EQ(PlistReaders::ReadNibStrings(f), nullptr);
        for (bool isNib : {false, true}) {
            Translations t("de", "Localizable");
            t.LoadFromFile(f, isNib);
            EXPECT_EQ(t.perKey, nullptr);
            t.AddFromDict(MakeDictionary());
            t.perKey->SetValue("Kept", "Behalten");
            t.LoadFromFile(f, isNib);
            EXPECT_EQ(entriesOf(t), (StringEntries{{"Kept", "Behalten"}}));
        }
    }
    EXPECT_TRUE(Debugging::AllMessages().empty());
}

TEST_F(LoadFromFileTest, AFileThatCannotBeOpenedRaisesAndLeavesTheTableAlone) {
    Translations t("de", "Localizable");
    t.AddFromDict(MakeDictionary());
    t.perKey->SetValue("Kept", "Behalten");
    fixtures::WriteFile(mDir / "folder.strings" / "inside", "x");
    for (const char* name : {"missing.strings", "folder.strings"}) {
        SCOPED_TRACE(name);
        for (bool isNib : {false, true}) {
            const auto f = FileItem::FromPath((mDir / name).string());
            EXPECT_THROW(t.LoadFromFile(f, isNib), IOException);
        }
    }
    EXPECT_THROW(t.LoadFromFile(nullptr, false), NilObjectException);
    EXPECT_EQ(entriesOf(t), (StringEntries{{"Kept", "Behalten"}}));
}

// A second file of the same table adds its new keys; a key it gives another value raises the
// conflict error.
TEST_F(LoadFromFileTest, FilesOfOneTableMerge) {
    Translations t("en", "MainMenu");
    t.LoadFromFile(file("MainMenu.nib", fixtures::NibArchive({{"Quit", "Quit"}, {"Open", "Open"}})),
                   true);
    t.LoadFromFile(
        file("MainMenu.strings", fixtures::StringsText({{"quit", "QUIT"}, {"Close", "Close"}})),
        false);
    EXPECT_EQ(entriesOf(t),
              (StringEntries{{"Quit", "Quit"}, {"Open", "Open"}, {"Close", "Close"}}));
    EXPECT_THROW(
        t.LoadFromFile(file("Other.strings", fixtures::StringsBinary({{"Open", "Öffnen"}})), false),
        InternalError);
    EXPECT_EQ(t.perKey->Value("Open").StringValue(), "Open");
}

}  // namespace
}  // namespace verbarium
