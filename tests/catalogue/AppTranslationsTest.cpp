// Loading one bundle's catalogue: language folders, the base-language folder, compiled interfaces
// saved as folders, and localization tables.
#include "catalogue/model/AppTranslations.h"

#include <gtest/gtest.h>

#include "catalogue/model/Translations.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesPlist.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::PlistNode;
using fixtures::StringEntries;

// "lang/context: key=value, ..." for every table, in the catalogue's order.
std::vector<std::string> describe(const AppTranslations& app) {
    // A table without entries still gives a line that ends at its colon, such as "de/B:", so a
    // test can tell an empty table from one that was not made.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < app.perLang->Count(); ++i) {
        auto tables = app.perLang->ValueAt(i).AsDictionary();
        for (std::size_t j = 0; j < tables->Count(); ++j) {
            std::string line =
                app.perLang->KeyAt(i).StringValue() + "/" + tables->KeyAt(j).StringValue() + ":";
            auto table = tables->ValueAt(j).ObjectAs<Translations>();
            // The entries are joined in the order Find gives them, so the expected lines check the
            // order of keys as well as their values.
            for (const Pair& p : table->Find("", true, true))
                line += " " + p.Left.StringValue() + "=" + p.Right.StringValue();
            lines.push_back(line);
        }
    }
    return lines;
}

using Lines = std::vector<std::string>;

// Gives each test a temporary folder of its own to build bundles in. Debugging keeps its messages
// in state shared by the tests of the program, so it is cleared before and after each test;
// without that, the checks on AllMessages and ErrorsCount would depend on what ran earlier.
class AppTranslationsTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }

    fs::path bundle(const std::string& name = "Quill.app") {
        return fixtures::MakeBundle(mDir.Path(), name);
    }
    // An exception from the load passes through here and the catalogue is lost with it. Tests that
    // look at a catalogue after a failed load therefore make theirs directly.
    static std::shared_ptr<AppTranslations> load(const fs::path& bundle,
                                                 const std::string& baseLang = "en") {
        auto app = std::make_shared<AppTranslations>(FileItem::FromPath(bundle.string()));
        app->LoadAllTranslations(baseLang);
        return app;
    }

    fixtures::TempDir mDir;
};

TEST_F(AppTranslationsTest, ConstructorReadsNothingAndKnowsTheLanguageNames) {
    const auto b = bundle("Quill.v2.app");
    fixtures::AddResource(b, "de.lproj", "Localizable.strings", "not read");
    AppTranslations app(FileItem::FromPath(b.string()));
    // The name loses its last extension and no more: Quill.v2.app gives Quill.v2.
    EXPECT_EQ(app.AppName, "Quill.v2");
    EXPECT_EQ(app.AppLocation->NativePath(), b.string());
    // The bundle does hold a de.lproj with a strings file, so a count of 0 shows that the
    // constructor has not loaded it.
    EXPECT_EQ(app.perLang->Count(), 0u);
    ASSERT_EQ(app.transCodes->Count(), 13u);
    EXPECT_EQ(app.transCodes->KeyAt(0).StringValue(), "German");
    EXPECT_EQ(app.transCodes->ValueAt(0).StringValue(), "de");
    EXPECT_EQ(app.transCodes->KeyAt(12).StringValue(), "Russian");
    EXPECT_EQ(app.transCodes->ValueAt(12).StringValue(), "ru");
    // Looked up in small letters, although the names checked above begin with a capital.
    EXPECT_EQ(app.transCodes->Value("japanese").StringValue(), "ja");
}

TEST_F(AppTranslationsTest, EachStringsFileOfALanguageFolderIsAContext) {
    const auto b = bundle();
    // One strings file is made as text and the other as binary; both must end up as tables of the
    // same kind, each named after its file without the extension.
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save", "Sichern"}}));
    fixtures::AddResource(b, "de.lproj", "MainMenu.strings",
                          fixtures::StringsBinary({{"Quit", "Beenden"}}));
    // Never read: other kinds of files, a compiled interface outside the base folder, subfolders.
    fixtures::AddResource(b, "de.lproj", "Icon.png", "\x89PNG");
    fixtures::AddResource(b, "de.lproj", "Window.nib", fixtures::NibArchive({{"T", "Fenster"}}));
    fixtures::AddResource(b, "de.lproj", "Sub/Nested.strings", "broken");
    fixtures::AddTopResource(b, "Loose.strings", "broken");
    fixtures::AddTopResource(b, "Nested/en.lproj/Deep.strings", "broken");
    // The whole list is compared, so a table made from any of the other files would fail the test
    // just as a missing one would.
    EXPECT_EQ(describe(*load(b)),
              (Lines{"de/Localizable: Save=Sichern", "de/MainMenu: Quit=Beenden"}));
}

TEST_F(AppTranslationsTest, FolderNamesBecomeLanguageCodes) {
    const auto b = bundle();
    // The folders are made in an order that differs from the expected one, so the result cannot
    // rest on the order of creation.
    for (const char* lproj : {"Deutsch.lproj", "German.lproj", "es.lproj", "es_419.lproj",
                              "pt_PT.lproj", "zh-Hans.lproj", "Base.LPROJ", "DUTCH.lproj"}) {
        // The value is the folder's own name, so each expected line shows which folder its table
        // came from.
        fixtures::AddResource(b, lproj, "Localizable.strings",
                              fixtures::StringsText({{"Folder", lproj}}));
    }
    fixtures::AddResource(b, "Base.LPROJ", "MainMenu.nib",
                          fixtures::NibArchive({{"Quit", "Quit"}}));
    // Three rules meet here. Known English names become codes in any letter case (German gives de,
    // DUTCH gives nl), while Deutsch is not known and stays as it is; a hyphen becomes an
    // underscore (zh-Hans gives zh_Hans). Folders come in byte order of their names, capitals
    // first: "U" sorts before "e", which puts DUTCH.lproj ahead of Deutsch.lproj.
    EXPECT_EQ(describe(*load(b)), (Lines{
                                      "en/MainMenu: Quit=Quit",  // Base.LPROJ, as the base language
                                      "en/Localizable: Folder=Base.LPROJ",
                                      "nl/Localizable: Folder=DUTCH.lproj",
                                      "Deutsch/Localizable: Folder=Deutsch.lproj",
                                      "de/Localizable: Folder=German.lproj",
                                      "es/Localizable: Folder=es.lproj",
                                      "es_419/Localizable: Folder=es_419.lproj",
                                      "pt_PT/Localizable: Folder=pt_PT.lproj",
                                      "zh_Hans/Localizable: Folder=zh-Hans.lproj",
                                  }));
}

TEST_F(AppTranslationsTest, FoldersOfOneLanguageWrittenTwoWaysFillOneTable) {
    const auto b = bundle();
    // The hyphen sorts before the underscore, so pt-PT.lproj is read first and its Save stands
    // before Open in the shared table.
    fixtures::AddResource(b, "pt-PT.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save", "Guardar"}}));
    fixtures::AddResource(b, "pt_PT.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open", "Abrir"}}));
    // The encoding after the first dot is dropped: ja.eucJP gives ja.
    fixtures::AddResource(b, "ja.eucJP.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save", "保存"}}));
    const Lines got = describe(*load(b));
    EXPECT_EQ(got,
              (Lines{"ja/Localizable: Save=保存", "pt_PT/Localizable: Save=Guardar Open=Abrir"}));
}

TEST_F(AppTranslationsTest, TheBaseFolderStandsForTheBaseLanguage) {
    // folder and baseLang go into the load; code is the language both tables must be filed under.
    // The rows vary the letter case of the folder, and a base language given as a name, English,
    // must come out as its code, en.
    struct Case {
        const char* folder;
        const char* baseLang;
        const char* code;
    };
    const Case cases[] = {
        {"Base.lproj", "en", "en"},      {"base.lproj", "de", "de"},       {"BASE.lproj", "", "en"},
        {"Base.lproj", "English", "en"}, {"Base.lproj", "pt_PT", "pt_PT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.baseLang);
        // A folder of its own for each case keeps the base folder of one row out of the next.
        fixtures::TempDir dir;
        const auto b = fixtures::MakeBundle(dir.Path(), "Quill.app");
        fixtures::AddResource(b, c.folder, "MainMenu.nib",
                              fixtures::NibArchive({{"Quit", "Quit"}}));
        fixtures::AddResource(b, c.folder, "Localizable.strings",
                              fixtures::StringsText({{"Save", "Save"}}));
        // MainMenu comes first although Localizable sorts before it: the compiled interfaces of
        // the base folder are listed ahead of the strings files.
        EXPECT_EQ(describe(*load(b, c.baseLang)),
                  (Lines{std::string(c.code) + "/MainMenu: Quit=Quit",
                         std::string(c.code) + "/Localizable: Save=Save"}));
    }
}

// Base.lproj and en.lproj share the language en, and files of one name share a table.
TEST_F(AppTranslationsTest, BaseAndEnglishFilesOfOneNameFillOneTable) {
    const auto b = bundle();
    fixtures::AddResource(b, "Base.lproj", "MainMenu.nib",
                          fixtures::NibArchive({{"Quit", "Quit"}, {"Open", "Open"}}));
    // The key quit finds the entry Quit, and QUIT differs from its value in letter case alone.
    // That is no conflict: the entry read first stays as it was, and Close is added behind it.
    fixtures::AddResource(b, "en.lproj", "MainMenu.strings",
                          fixtures::StringsText({{"quit", "QUIT"}, {"Close", "Close"}}));
    EXPECT_EQ(describe(*load(b)), (Lines{"en/MainMenu: Quit=Quit Open=Open Close=Close"}));

    // Exit differs from the interface's Quit by more than letter case, so this time the load must
    // raise.
    fixtures::AddResource(b, "en.lproj", "MainMenu.strings",
                          fixtures::StringsText({{"Quit", "Exit"}}));
    auto app = std::make_shared<AppTranslations>(FileItem::FromPath(b.string()));
    try {
        app->LoadAllTranslations("en");
        FAIL() << "no exception";
    } catch (const InternalError& e) {
        // The message gives the value just read first and the one already held second. Where names
        // the strings file, as the conflict comes up while that file is being read, after the
        // interface.
        EXPECT_EQ(e.Message(),
                  "Assertion failed: Conflicting values for same key: <Exit> vs <Quit>");
        EXPECT_EQ(e.Where, (b / "Contents/Resources/en.lproj/MainMenu.strings").string());
    }
}

// Real bundles often save a compiled interface as a folder holding the archive.
TEST_F(AppTranslationsTest, CompiledInterfaceFoldersAreReadThroughTheirArchive) {
    const auto b = bundle();
    // With a plain keyedobjects.nib present, the numbered variants beside it are left alone.
    fixtures::AddResource(b, "Base.lproj", "Plain.nib/keyedobjects.nib",
                          fixtures::NibArchive({{"Plain", "plain archive"}}));
    fixtures::AddResource(b, "Base.lproj", "Plain.nib/keyedobjects-110000.nib",
                          fixtures::NibArchive({{"Plain", "variant, not read"}}));
    fixtures::AddResource(b, "Base.lproj", "Plain.nib/classes.nib", "not read");
    // Without a plain archive the variant with the highest number is read. The numbers must be
    // compared as numbers: as text, 9 would come after 110000.
    fixtures::AddResource(b, "Base.lproj", "Variants.nib/keyedobjects-9.nib",
                          fixtures::NibArchive({{"V", "9"}}));
    fixtures::AddResource(b, "Base.lproj", "Variants.nib/keyedobjects-101300.nib",
                          fixtures::NibArchive({{"V", "101300"}}));
    fixtures::AddResource(b, "Base.lproj", "Variants.nib/keyedobjects-110000.nib",
                          fixtures::NibArchive({{"V", "110000"}}));
    // Variants whose suffix is no number, or is missing, are passed over.
    fixtures::AddResource(b, "Base.lproj", "Variants.nib/keyedobjects-x.nib", "not read");
    fixtures::AddResource(b, "Base.lproj", "Variants.nib/keyedobjects-.nib", "not read");
    fixtures::AddResource(b, "Base.lproj", "Variants.nib/keyedobjects-99999.nib/inside", "folder");
    // Old.nib holds no keyedobjects archive at all. Like Empty.nib below it gives no table, not
    // even an empty one, and does not stop the load.
    fixtures::AddResource(b, "Base.lproj", "Old.nib/classes.nib", "{}");
    fixtures::AddResource(b, "Base.lproj", "Old.nib/info.nib", "{}");
    fixtures::AddResource(b, "Base.lproj", "Old.nib/objects.nib", "\x04\x0btypedstream");
    fs::create_directories(b / "Contents/Resources/Base.lproj/Empty.nib");
    // A folder named keyedobjects.nib does not count as the plain archive, so the choice falls to
    // the numbered variant, 5.
    fixtures::AddResource(b, "Base.lproj", "Inner.nib/keyedobjects.nib/inside", "a folder");
    fixtures::AddResource(b, "Base.lproj", "Inner.nib/keyedobjects-5.nib",
                          fixtures::NibArchive({{"Inner", "5"}}));
    // Outside the base folder neither a .nib folder nor a folder named like a strings file is read.
    fixtures::AddResource(b, "de.lproj", "Window.nib/keyedobjects.nib", "not read");
    fixtures::AddResource(b, "de.lproj", "Folder.strings/inside.strings", "not read");
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save", "Sichern"}}));
    EXPECT_EQ(describe(*load(b)), (Lines{"en/Inner: Inner=5", "en/Plain: Plain=plain archive",
                                         "en/Variants: V=110000", "de/Localizable: Save=Sichern"}));
}

// The language codes of a localization table are those its "LocProvenance" lists, used as written.
TEST_F(AppTranslationsTest, LocalizationTablesFileEachListedLanguage) {
    const auto b = bundle();
    // The provenance list decides both which languages are filed and in what order: en, German,
    // Base, de, as listed, although the contents come in another order. The entry none is left out
    // even though it has contents. German and Base are not turned into codes here, as they would
    // be for folder names.
    fixtures::AddTopResource(
        b, "Localizable.loctable",
        fixtures::Loctable({"en", "none", "German", "Base", "de"},
                           {{"en", {{"Save", "Save"}}},
                            {"de", {{"Save", "Sichern"}}},
                            {"German", {{"Save", "Sichern (German)"}}},
                            {"Base", {{"Save", "Save (Base)"}}},
                            {"fr", {{"Save", "Enregistrer"}}},  // not listed: not read
                            {"none", {{"Save", "never"}}}}));
    // None is left out in this spelling too, so this file adds no line.
    fixtures::AddTopResource(b, "Other.loctable",
                             fixtures::Loctable({"None"}, {{"None", {{"Save", "never"}}}}));
    // The base language is fr in this test, so the interface is filed under fr, while the Base of
    // the table above stays Base.
    fixtures::AddResource(b, "Base.lproj", "Localizable.nib",
                          fixtures::NibArchive({{"Open", "Ouvrir"}}));
    // The context of a localization table keeps its extension. Localizable.loctable therefore does
    // not share a table with the interface's Localizable.
    EXPECT_EQ(describe(*load(b, "fr")), (Lines{
                                            "fr/Localizable: Open=Ouvrir",
                                            "en/Localizable.loctable: Save=Save",
                                            "German/Localizable.loctable: Save=Sichern (German)",
                                            "Base/Localizable.loctable: Save=Save (Base)",
                                            "de/Localizable.loctable: Save=Sichern",
                                        }));
    // Leaving out none and the unlisted fr is normal and logs nothing.
    EXPECT_TRUE(Debugging::AllMessages().empty());
}

TEST_F(AppTranslationsTest, AnUnreadableLocalizationTableIsLoggedAndSkipped) {
    const auto b = bundle();
    // Three tables fail in three ways: A begins like a binary property list but is damaged, B is
    // empty, and D, made below, is a folder.
    const auto broken = fixtures::AddTopResource(b, "A.loctable", "bplist00 damaged");
    fixtures::AddTopResource(b, "B.loctable", "");
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Save", "Sichern"}}));
    fixtures::AddTopResource(b, "C.loctable",
                             fixtures::Loctable({"de"}, {{"de", {{"Quit", "Beenden"}}}}));
    fs::create_directories(b / "Contents/Resources/D.loctable");
    // The good files on either side of the failures still load. C.loctable comes before the
    // strings file, although de.lproj was filled first: localization tables are listed ahead of
    // language folders.
    EXPECT_EQ(describe(*load(b)),
              (Lines{"de/C.loctable: Quit=Beenden", "de/Localizable: Save=Sichern"}));
    // The messages come in the order of the file names. Only the folder's carries a file error.
    const Lines expected{"Can't open [" + broken.string() + "]",
                         "Can't open [" + (b / "Contents/Resources/B.loctable").string() + "]",
                         "Can't open [" + (b / "Contents/Resources/D.loctable").string() +
                             "] (File Error 21)"};  // EISDIR
    EXPECT_EQ(Debugging::AllMessages(), expected);
    EXPECT_EQ(Debugging::ErrorsCount(), 3);
}

// A localization table of the wrong shape ends the load with an error that names the file.
TEST_F(AppTranslationsTest, LocalizationTablesOfTheWrongShapeRaise) {
    const auto dict = [](std::vector<std::pair<std::string, PlistNode>> e) {
        return PlistNode::Dict(std::move(e));
    };
    // The provenance is a dictionary whose keys are the language codes.
    const PlistNode listsDe = dict({{"de", PlistNode::Bool(true)}});
    struct Case {
        const char* name;
        PlistNode root;
        const char* type;
    };
    // The rows follow the reader's path one step at a time: the root must be a dictionary, it must
    // hold LocProvenance, that must be a dictionary, and a language listed in it must be present
    // and be a dictionary too. A missing key raises KeyNotFoundException, a value of the wrong
    // kind IllegalCastException.
    const Case cases[] = {
        {"root is an array", PlistNode::Array({}), "IllegalCastException"},
        {"no LocProvenance", dict({{"de", dict({})}}), "KeyNotFoundException"},
        {"LocProvenance is an array", dict({{"LocProvenance", PlistNode::Array({})}}),
         "IllegalCastException"},
        {"listed language missing", dict({{"LocProvenance", listsDe}}), "KeyNotFoundException"},
        {"listed language is a string",
         dict({{"LocProvenance", listsDe}, {"de", PlistNode::String("x")}}),
         "IllegalCastException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempDir dir;
        const auto b = fixtures::MakeBundle(dir.Path(), "Quill.app");
        // These files are well-formed property lists, so they pass the opening that merely logs
        // and skips a damaged file; it is their shape that raises.
        const auto table =
            fixtures::AddTopResource(b, "Localizable.loctable", fixtures::BinaryPlist(c.root));
        AppTranslations app(FileItem::FromPath(b.string()));
        try {
            app.LoadAllTranslations("en");
            // ADD_FAILURE lets the remaining rows run, where FAIL would leave the test at the
            // first row that does not raise.
            ADD_FAILURE() << "no exception";
        } catch (const RuntimeException& e) {
            // The exception is caught by its base class, so TypeName is what tells the kinds
            // apart.
            EXPECT_STREQ(e.TypeName(), c.type);
            EXPECT_FALSE(e.Message().empty());
            EXPECT_EQ(e.Where, table.string());
        }
    }
}

// The first error ends the load: later files are not read (their tables, made as the folders are
// listed, stay empty), and the error names its file.
TEST_F(AppTranslationsTest, AnErrorEndsTheLoadAndNamesTheFile) {
    const auto b = bundle();
    fixtures::AddResource(b, "de.lproj", "A.strings", fixtures::StringsText({{"A", "a"}}));
    // The second "B" has no "=" before it or after it. It begins at offset 10, which is column 11,
    // and its closing quote lies at offset 12.
    const auto bad = fixtures::AddResource(b, "de.lproj", "B.strings", "\"A\" = \"a\" \"B\"");
    fixtures::AddResource(b, "de.lproj", "C.strings", fixtures::StringsText({{"C", "c"}}));
    fixtures::AddResource(b, "fr.lproj", "A.strings", fixtures::StringsText({{"A", "a"}}));
    AppTranslations app(FileItem::FromPath(b.string()));
    try {
        app.LoadAllTranslations("en");
        FAIL() << "no exception";
    } catch (const CustomException& e) {
        EXPECT_EQ(e.Message(), "Syntax error at pos 12, line 1, column 11: \"B\"");
        // Asserted, not just expected, because the next line goes through the pointer.
        ASSERT_NE(e.File, nullptr);
        EXPECT_EQ(e.File->NativePath(), bad.string());
        EXPECT_EQ(e.Where, bad.string());
    }
    // The catalogue can still be used after the error. A.strings was read before it and keeps its
    // entry; C.strings and the whole of fr come after it and stay empty.
    EXPECT_EQ(describe(app), (Lines{"de/A: A=a", "de/B:", "de/C:", "fr/A:"}));
}

TEST_F(AppTranslationsTest, ABundleWithoutResourcesGivesAnEmptyCatalogue) {
    // The four bundles lack ever different parts: Bare.app has no contents, Plain.app has contents
    // but no resources, Empty.app has resources but neither a language folder nor a localization
    // table, and Missing.app is not there at all.
    fs::create_directories(mDir / "Bare.app");
    fixtures::WriteFile(mDir / "Plain.app/Contents/Info.plist", "<plist/>");
    const auto b = bundle("Empty.app");
    fixtures::AddTopResource(b, "Info.strings", "ignored");
    fixtures::AddTopResource(b, "Images/icon.png", "ignored");
    for (const char* name : {"Bare.app", "Plain.app", "Empty.app", "Missing.app"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(describe(*load(mDir / name)).empty());
    }
    // None of these counts as an error, not even the bundle that does not exist.
    EXPECT_TRUE(Debugging::AllMessages().empty());
}

}  // namespace
}  // namespace verbarium
