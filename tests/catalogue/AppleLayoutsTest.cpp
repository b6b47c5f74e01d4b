// Apple's other layouts: plural dictionaries beside strings files, the base folder's strings files,
// iOS bundles, frameworks, bundles carried by an application, and source trees of String Catalogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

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

// Where files give one key of one table, the platform's loader decides: a language folder's
// plural dictionary over its strings file, and both over the base folder's (whose plural dictionary
// is over its strings file), whichever mode reads them. A key a folder's plural dictionary and
// strings file both give is no conflict.
TEST_F(AppleLayoutsTest, PluralDictionariesComeFirstAndTheBaseFolderLast) {
    const fs::path res = MakeBundle(mDir.Path(), "Quill.app") / "Contents" / "Resources";
    const std::string plural = "one: %d Datei\nother: %d Dateien";
    const auto dict = [](const std::vector<std::string>& keys) {
        std::vector<std::pair<std::string, PlistNode>> entries;
        for (const auto& k : keys)
            entries.emplace_back(k, PluralEntry("%#@files@", {kFiles}));
        return StringsDict(entries);
    };
    lproj(res, "en", "Localizable.strings",
          StringsText({{"strings only", "en strings"},
                       {"both", "en strings"},
                       {"both and base", "en strings"},
                       {"strings and base", "en strings"}}));
    lproj(res, "en", "Localizable.stringsdict", dict({"dictionary only", "both", "both and base"}));
    lproj(res, "Base", "Localizable.strings",
          StringsText({{"both and base", "base strings"},
                       {"strings and base", "base strings"},
                       {"base only", "base strings"},
                       {"base both", "base strings"}}));
    lproj(res, "Base", "Localizable.stringsdict", dict({"both and base", "base both"}));
    // A language folder's plural dictionary read before or after its strings file.
    lproj(res, "de", "Localizable.stringsdict", dict({"both"}));
    lproj(res, "de", "Localizable.strings", StringsText({{"both", "de strings"}}));
    const std::pair<std::string, std::string> cases[] = {
        {"en/strings only", "en strings"},
        {"en/dictionary only", plural},
        {"en/both", plural},
        {"en/both and base", plural},
        {"en/strings and base", "en strings"},
        {"en/base only", "base strings"},
        {"en/base both", plural},
        {"de/both", plural},
    };
    for (const bool tolerant : {false, true}) {
        SCOPED_TRACE(tolerant ? "tolerant" : "strict");
        Debugging::ResetForTesting();
        const TranslatedApps registry = import(mDir / "Quill.app", tolerant);
        EXPECT_TRUE(registry.LastFailures().empty());
        std::map<std::string, std::string> shown;
        for (const Tuple& r : registry.Find("", ""))
            shown[r[0].StringValue() + "/" + r[2].StringValue()] = r[3].StringValue();
        EXPECT_EQ(shown.size(), std::size(cases));
        for (const auto& [key, value] : cases)
            EXPECT_EQ(shown[key], value) << key;
        // The value names the file it comes from.
        EXPECT_EQ(registry.Find("de", "Dateien").at(0)[5].StringValue(),
                  "Contents/Resources/de.lproj/Localizable.stringsdict");
        for (const std::string& e : Debugging::AllMessages())
            EXPECT_EQ(e.find("\"both\""), std::string::npos) << e;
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

// A folder of String Catalogs is a catalogue per target folder, "Project › Target"; a malformed
// catalogue ends a strict import naming the file, and is skipped tolerantly.
TEST_F(AppleLayoutsTest, ASourceTreeOfStringCataloguesIsACatalogueForEachTarget) {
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
                  "Notes › App en/Localizable %lld notes=%lld notes",
                  "Notes › App en/Localizable Open=Open",
                  "Notes › App de/Localizable %lld notes=one: %lld Notiz\nother: %lld Notizen",
                  "Notes › App de/Localizable Open=Öffnen",
                  "Notes › Widgets en/Widgets Today=Today",
                  "Notes › Widgets de/Widgets Today=Heute",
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

// Source trees laid out as projects are: each catalog is a table of the target folder it lives in,
// a folder holding several projects imports each, and one holding bundles imports its catalogs
// too. Tables that never belonged together are never merged, so no conflict is logged.
TEST_F(AppleLayoutsTest, SourceTreeLayoutsGiveACatalogueForEachTarget) {
    const auto catalog = [](const std::string& value) {
        return XcStrings("en", {{"Open", XcEntry({{"de", XcUnit(value)}})}});
    };
    // One catalog.
    WriteFile(mDir / "Single" / "Localizable.xcstrings", catalog("Öffnen"));
    // Two targets with a catalog of one name, and the project's own catalog in a language folder.
    WriteFile(mDir / "Targets" / "App" / "Main.xcstrings", catalog("Öffnen"));
    WriteFile(mDir / "Targets" / "Widget" / "Views" / "Main.xcstrings", catalog("Aufmachen"));
    WriteFile(mDir / "Targets" / "mul.lproj" / "Main.xcstrings", catalog("Offen"));
    // Two projects in one folder: an Xcode project and a package with a package inside a target.
    fs::create_directories(mDir / "Work" / "One" / "One.xcodeproj");
    WriteFile(mDir / "Work" / "One" / "App" / "Localizable.xcstrings", catalog("Öffnen"));
    WriteFile(mDir / "Work" / "One" / "App" / "Local" / "Package.swift", "// package");
    WriteFile(
        mDir / "Work" / "One" / "App" / "Local" / "Sources" / "Core" / "Localizable.xcstrings",
        catalog("Aufmachen"));
    WriteFile(mDir / "Work" / "Two" / "Package.swift", "// package");
    WriteFile(mDir / "Work" / "Two" / "Sources" / "Kit" / "Resources" / "Localizable.xcstrings",
              catalog("Offen"));
    // Bundles and catalogs side by side.
    const auto quill = MakeBundle(mDir / "Mixed", "Quill.app");
    AddResource(quill, "de.lproj", "Localizable.strings", StringsText({{"Open", "Öffnen"}}));
    WriteFile(mDir / "Mixed" / "Catalogs" / "Localizable.xcstrings", catalog("Offen"));

    struct Case {
        std::string folder;
        Lines rows;
    };
    const Case cases[] = {
        {"Single", {"Single en/Localizable Open=Open", "Single de/Localizable Open=Öffnen"}},
        {"Targets",
         {"Targets › App en/Main Open=Open", "Targets › App de/Main Open=Öffnen",
          "Targets en/Main Open=Open", "Targets de/Main Open=Offen",
          "Targets › Widget en/Main Open=Open", "Targets › Widget de/Main Open=Aufmachen"}},
        {"Work",
         {"One › App en/Localizable Open=Open", "One › App de/Localizable Open=Öffnen",
          "Local › Core en/Localizable Open=Open", "Local › Core de/Localizable Open=Aufmachen",
          "Two › Kit en/Localizable Open=Open", "Two › Kit de/Localizable Open=Offen"}},
        {"Mixed",
         {"Quill de/Localizable Open=Öffnen", "Mixed › Catalogs en/Localizable Open=Open",
          "Mixed › Catalogs de/Localizable Open=Offen"}},
    };
    for (const Case& c : cases) {
        for (const bool tolerant : {false, true}) {
            SCOPED_TRACE(c.folder + (tolerant ? " tolerant" : " strict"));
            Debugging::ResetForTesting();
            const TranslatedApps registry = import(mDir / c.folder, tolerant);
            EXPECT_TRUE(registry.LastFailures().empty());
            Lines got = rows(registry);
            Lines want = c.rows;
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want);
            for (const std::string& e : Debugging::AllMessages())
                EXPECT_EQ(e.find("Conflicting values"), std::string::npos) << e;
        }
    }
    // Each result names its catalog relative to the project.
    const TranslatedApps work = import(mDir / "Work", false);
    EXPECT_EQ(work.Find("de", "Offen").at(0)[5].StringValue(),
              "Sources/Kit/Resources/Localizable.xcstrings");
}

// The real framework and source trees of the real-data folder, imported in both modes.
TEST_F(AppleLayoutsTest, RealFrameworksAndSourceTreesImport) {
    const fs::path realData = RealDataDir();
    if (realData.empty())
        GTEST_SKIP() << "no real-data folder";
    struct Case {
        std::string path;
        Lines names;
    };
    // The source trees hold no project files: each folder at the top is a target.
    const Case cases[] = {
        {"SparkleOfficialPrebuilt/Sparkle.framework", {"Sparkle"}},
        {"CotEditor", {"CotEditor › CotEditor", "CotEditor › Packages"}},
        {"sample-backyard-birds",
         {"sample-backyard-birds › BackyardBirdsData", "sample-backyard-birds › BackyardBirdsUI",
          "sample-backyard-birds › Multiplatform", "sample-backyard-birds › Watch",
          "sample-backyard-birds › Widgets"}},
        {"xcstrings-tool", {"xcstrings-tool › PluginTests", "xcstrings-tool › XCStringsToolTests"}},
    };
    for (const Case& c : cases) {
        if (!fs::exists(realData / c.path))
            continue;
        for (const bool tolerant : {false, true}) {
            const TranslatedApps registry = import(realData / c.path, tolerant);
            EXPECT_TRUE(registry.LastFailures().empty()) << c.path;
            EXPECT_TRUE(registry.LastSkipped().empty()) << c.path;
            Lines names = AppNames(registry);
            std::sort(names.begin(), names.end());
            ASSERT_EQ(names, c.names) << c.path;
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
