// Apple's other layouts: plural dictionaries beside strings files, the base folder's strings files,
// iOS bundles, frameworks, bundles carried by an application, and source trees of String Catalogs.
#include <gtest/gtest.h>

#include <iostream>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "platform/Exceptions.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesApple.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;
using Lines = std::vector<std::string>;

const PluralVariable kFiles{"files", {{"one", "%d Datei"}, {"other", "%d Dateien"}}};

class AppleLayoutsTest : public ::testing::Test {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }

    // "app lang/context key=value" for every string imported, in the registry's order.
    static Lines rows(const TranslatedApps& registry) {
        Lines out;
        for (const Tuple& r : registry.Find("", ""))
            out.push_back(r[4].StringValue() + " " + r[0].StringValue() + "/" + r[1].StringValue() +
                          " " + r[2].StringValue() + "=" + r[3].StringValue());
        return out;
    }
    TranslatedApps import(const fs::path& path, bool tolerant) {
        TranslatedApps registry;
        registry.Tolerant = tolerant;
        try {
            registry.AddDir(FileItem::FromPath(path.string()));
        } catch (const RuntimeException&) {
            // Listed in LastFailures.
        }
        return registry;
    }
    // Writes lang.lproj/name with bytes under folder.
    static void lproj(const fs::path& folder, const std::string& lang, const std::string& name,
                      const std::string& bytes) {
        WriteFile(folder / (lang + ".lproj") / name, bytes);
    }
    TempDir mDir;
};

// The plural dictionary and the strings file of one name fill one table; the strings file's value
// stays, whichever mode reads them and whichever file comes first, and the base folder's strings
// only add what the language's own folder lacks.
TEST_F(AppleLayoutsTest, PluralDictionariesAndBaseStringsOnlyFillIn) {
    const fs::path res = MakeBundle(mDir.Path(), "Quill.app") / "Contents" / "Resources";
    lproj(res, "de", "Localizable.strings",
          StringsText({{"Save", "Sichern"}, {"%d files", "Dateien"}}));
    lproj(res, "de", "Localizable.stringsdict",
          StringsDict({{"%d files", PluralEntry("%#@files@", {kFiles})},
                       {"%d items", PluralEntry("%#@files@ gesamt", {kFiles})}}));
    lproj(res, "Base", "Localizable.strings",
          StringsText({{"Save", "Save (base)"}, {"Quit", "Quit"}}));
    lproj(res, "en", "Localizable.strings", StringsText({{"Save", "Save"}}));
    for (const bool tolerant : {false, true}) {
        SCOPED_TRACE(tolerant ? "tolerant" : "strict");
        Debugging::ResetForTesting();
        const TranslatedApps registry = import(mDir / "Quill.app", tolerant);
        EXPECT_TRUE(registry.LastFailures().empty());
        EXPECT_EQ(
            rows(registry),
            (Lines{
                "Quill en/Localizable Save=Save",
                "Quill en/Localizable Quit=Quit",
                "Quill de/Localizable Save=Sichern",
                "Quill de/Localizable %d files=Dateien",
                "Quill de/Localizable %d items=one: %d Datei gesamt\nother: %d Dateien gesamt",
            }));
        const auto& log = Debugging::AllMessages();
        const auto conflicts = std::count_if(log.begin(), log.end(), [](const std::string& e) {
            return e.starts_with("Conflicting values for same key ");
        });
        EXPECT_EQ(conflicts, tolerant ? 2 : 0);
    }
}

// A malformed plural dictionary ends a strict import naming the file; a tolerant one skips it and
// keeps the rest.
TEST_F(AppleLayoutsTest, AMalformedPluralDictionaryIsAnErrorOrSkipped) {
    const fs::path res = MakeBundle(mDir.Path(), "Quill.app") / "Contents" / "Resources";
    lproj(res, "de", "Localizable.strings", StringsText({{"Save", "Sichern"}}));
    const fs::path bad = res / "de.lproj" / "Plurals.stringsdict";
    WriteFile(bad, StringsDict({{"k", PlistNode::Int(1)}}));
    const TranslatedApps strict = import(mDir / "Quill.app", false);
    ASSERT_EQ(strict.LastFailures().size(), 1u);
    EXPECT_EQ(strict.LastFailures()[0].File, bad.string());
    const TranslatedApps tolerant = import(mDir / "Quill.app", true);
    EXPECT_EQ(rows(tolerant), (Lines{"Quill de/Localizable Save=Sichern"}));
    ASSERT_EQ(tolerant.LastSkipped().size(), 1u);
    EXPECT_EQ(tolerant.LastSkipped()[0].Path, bad.string());
}

TEST_F(AppleLayoutsTest, IosBundlesAndFrameworksKeepTheirLanguageFoldersElsewhere) {
    // An iOS application: language folders at the top.
    lproj(mDir / "Phone.app", "de", "Localizable.strings", StringsText({{"Tap", "Tippen"}}));
    lproj(mDir / "Phone.app", "Base", "Main.strings", StringsText({{"Hi", "Hi"}}));
    WriteFile(mDir / "Phone.app" / "Info.plist", XmlPlist(PlistNode::Dict({})));
    // A framework as macOS builds it: Resources -> Versions/Current/Resources, Current -> A.
    const fs::path kit = mDir / "Kit.framework";
    lproj(kit / "Versions" / "A" / "Resources", "de", "Kit.strings",
          StringsText({{"A", "Version A"}}));
    lproj(kit / "Versions" / "B" / "Resources", "de", "Kit.strings",
          StringsText({{"B", "Version B"}}));
    fs::create_directory_symlink("A", kit / "Versions" / "Current");
    fs::create_directory_symlink("Versions/Current/Resources", kit / "Resources");
    // Without Current, the last version; a Current leading out of the framework, or round in a
    // loop, is not followed.
    const fs::path bare = mDir / "Bare.framework";
    lproj(bare / "Versions" / "A" / "Resources", "de", "Bare.strings",
          StringsText({{"A", "Bare A"}}));
    const fs::path out = mDir / "Out.framework";
    lproj(out / "Versions" / "A" / "Resources", "de", "Out.strings", StringsText({{"A", "Out A"}}));
    lproj(mDir / "Elsewhere" / "Resources", "de", "Out.strings", StringsText({{"X", "outside"}}));
    fs::create_directory_symlink(mDir / "Elsewhere", out / "Versions" / "Current");
    const fs::path loop = mDir / "Loop.framework";
    fs::create_directories(loop / "Versions");
    fs::create_directory_symlink("Current", loop / "Versions" / "Current");
    EXPECT_EQ(rows(import(mDir / "Phone.app", false)),
              (Lines{"Phone en/Main Hi=Hi", "Phone de/Localizable Tap=Tippen"}));
    EXPECT_EQ(rows(import(kit, false)), (Lines{"Kit de/Kit A=Version A"}));
    EXPECT_EQ(rows(import(bare, false)), (Lines{"Bare de/Bare A=Bare A"}));
    EXPECT_EQ(rows(import(out, false)), (Lines{"Out de/Out A=Out A"}));
    const TranslatedApps looped = import(loop, false);
    EXPECT_EQ(looped.Count(), 1);
    EXPECT_TRUE(rows(looped).empty());
}

// Frameworks, plug-ins and XPC services an application carries are catalogues of their own, each
// once however many links lead to it, and none outside the application.
TEST_F(AppleLayoutsTest, CarriedBundlesAreCataloguesOfTheirOwn) {
    const fs::path app = MakeBundle(mDir.Path(), "Mail.app");
    lproj(app / "Contents" / "Resources", "de", "Mail.strings", StringsText({{"Send", "Senden"}}));
    const fs::path kit = app / "Contents" / "Frameworks" / "Kit.framework";
    lproj(kit / "Versions" / "A" / "Resources", "de", "Kit.strings",
          StringsText({{"Undo", "Widerrufen"}}));
    fs::create_directory_symlink("A", kit / "Versions" / "Current");
    // A helper inside the framework's version.
    const fs::path helper = MakeBundle(kit / "Versions" / "A", "Updater.app");
    lproj(helper / "Contents" / "Resources", "de", "Updater.strings",
          StringsText({{"Update", "Aktualisieren"}}));
    const fs::path share = MakeBundle(app / "Contents" / "PlugIns", "Share.appex");
    lproj(share / "Contents" / "Resources", "de", "Share.strings",
          StringsText({{"Share", "Teilen"}}));
    const fs::path xpc = MakeBundle(app / "Contents" / "XPCServices", "Fetch.xpc");
    lproj(xpc / "Contents" / "Resources", "de", "Fetch.strings",
          StringsText({{"Fetch", "Abrufen"}}));
    // The same framework again, through a link; and one outside the application.
    fs::create_directory_symlink("../Frameworks/Kit.framework",
                                 app / "Contents" / "PlugIns" / "KitAgain.framework");
    const fs::path stranger = MakeBundle(mDir.Path(), "Stranger.framework");
    lproj(stranger / "Contents" / "Resources", "de", "S.strings", StringsText({{"S", "fremd"}}));
    fs::create_directory_symlink(stranger, app / "Contents" / "Frameworks" / "Stranger.framework");

    const TranslatedApps registry = import(mDir / "Mail.app", false);
    EXPECT_EQ(AppNames(registry), (Lines{"Mail", "Mail › Kit", "Mail › Kit › Updater",
                                         "Mail › Share", "Mail › Fetch"}));
    EXPECT_EQ(rows(registry), (Lines{
                                  "Mail de/Mail Send=Senden",
                                  "Mail › Kit de/Kit Undo=Widerrufen",
                                  "Mail › Kit › Updater de/Updater Update=Aktualisieren",
                                  "Mail › Share de/Share Share=Teilen",
                                  "Mail › Fetch de/Fetch Fetch=Abrufen",
                              }));
    // The results name each file relative to its own bundle, as it was reached.
    EXPECT_EQ(registry.Find("de", "Widerrufen").at(0)[5].StringValue(),
              "Versions/Current/Resources/de.lproj/Kit.strings");
}

// A folder of String Catalogs is one catalogue named after it; a malformed catalogue ends a strict
// import naming the file, and is skipped tolerantly.
TEST_F(AppleLayoutsTest, ASourceTreeOfStringCataloguesIsOneCatalogue) {
    const fs::path tree = mDir / "Notes";
    WriteFile(
        tree / "App" / "Localizable.xcstrings",
        XcStrings("en", {{"%lld notes", XcEntry({{"de", XcPlural({{"one", "%lld Notiz"},
                                                                  {"other", "%lld Notizen"}})}})},
                         {"Open", XcEntry({{"de", XcUnit("Öffnen")}})}}));
    WriteFile(tree / "Widgets" / "Widgets.xcstrings",
              XcStrings("en", {{"Today", XcEntry({{"de", XcUnit("Heute")}})}}));
    WriteFile(tree / ".build" / "Hidden.xcstrings", "not read");
    WriteFile(tree / "Notes.txt", "not read");
    const TranslatedApps registry = import(tree, false);
    EXPECT_EQ(rows(registry),
              (Lines{
                  "Notes en/Localizable %lld notes=%lld notes",
                  "Notes en/Localizable Open=Open",
                  "Notes en/Widgets Today=Today",
                  "Notes de/Localizable %lld notes=one: %lld Notiz\nother: %lld Notizen",
                  "Notes de/Localizable Open=Öffnen",
                  "Notes de/Widgets Today=Heute",
              }));
    EXPECT_EQ(registry.Find("de", "Notiz").at(0)[5].StringValue(), "App/Localizable.xcstrings");

    const fs::path bad = WriteFile(tree / "Widgets" / "Broken.xcstrings", "{\"sourceLanguage\":");
    const TranslatedApps strict = import(tree, false);
    ASSERT_EQ(strict.LastFailures().size(), 1u);
    EXPECT_EQ(strict.LastFailures()[0].File, bad.string());
    const TranslatedApps tolerant = import(tree, true);
    EXPECT_EQ(rows(tolerant).size(), 6u);
    ASSERT_EQ(tolerant.LastSkipped().size(), 1u);
    EXPECT_EQ(tolerant.LastSkipped()[0].Path, bad.string());
}

// The real framework and source trees of the real-data folder, imported in both modes.
TEST_F(AppleLayoutsTest, RealFrameworksAndSourceTreesImport) {
    const fs::path realData = RealDataDir();
    if (realData.empty())
        GTEST_SKIP() << "no real-data folder";
    struct Case {
        std::string path;
        std::string name;
    };
    const Case cases[] = {
        {"SparkleOfficialPrebuilt/Sparkle.framework", "Sparkle"},
        {"CotEditor", "CotEditor"},
        {"sample-backyard-birds", "sample-backyard-birds"},
        {"xcstrings-tool", "xcstrings-tool"},
    };
    for (const Case& c : cases) {
        if (!fs::exists(realData / c.path))
            continue;
        for (const bool tolerant : {false, true}) {
            const TranslatedApps registry = import(realData / c.path, tolerant);
            EXPECT_TRUE(registry.LastFailures().empty()) << c.path;
            EXPECT_TRUE(registry.LastSkipped().empty()) << c.path;
            ASSERT_EQ(AppNames(registry), (Lines{c.name})) << c.path;
            if (tolerant)
                continue;
            const auto languages = registry.Languages();
            const auto strings = registry.Find("", "").size();
            std::cout << "[ figures  ] " << c.path << ": " << languages.size() << " languages, "
                      << strings << " strings\n";
            EXPECT_GT(strings, 0u);
        }
    }
}

}  // namespace
}  // namespace verbarium
