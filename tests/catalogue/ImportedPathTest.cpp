// What an imported path is: every kind, and which one wins where a path could be several.
#include "catalogue/sources/ImportedPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "catalogue/imports/LinuxSources.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/sources/BundleLayout.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesLinux.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::WriteFile;
using Kind = ImportedPath::Kind;

// The switch has no default, so a compiler that checks enum switches can report a kind added later
// without a name here. The result is the first word of the text that the table rows compare, so a
// changed spelling breaks those rows.
std::string kindName(Kind kind) {
    switch (kind) {
        case Kind::Bundle:
            return "Bundle";
        case Kind::InBundle:
            return "InBundle";
        case Kind::BundleFolder:
            return "BundleFolder";
        case Kind::SourceTree:
            return "SourceTree";
        case Kind::LocaleTree:
            return "LocaleTree";
        case Kind::MessagesFolder:
            return "MessagesFolder";
        case Kind::QtFolder:
            return "QtFolder";
        case Kind::DesktopFolder:
            return "DesktopFolder";
        case Kind::GettextFolder:
            return "GettextFolder";
        case Kind::TranslationFile:
            return "TranslationFile";
        case Kind::Missing:
            return "Missing";
        case Kind::Unreadable:
            return "Unreadable";
        case Kind::Nothing:
            return "Nothing";
    }
    return "?";
}

// Called for a TranslationFile alone. The short names follow the kind after a space, so a .qm file
// is described as "TranslationFile qm".
std::string fileKindName(LinuxLayout::FileKind kind) {
    switch (kind) {
        case LinuxLayout::FileKind::Mo:
            return "mo";
        case LinuxLayout::FileKind::Po:
            return "po";
        case LinuxLayout::FileKind::Qm:
            return "qm";
        case LinuxLayout::FileKind::Desktop:
            return "desktop";
    }
    return "?";
}

// "Kind", then what comes with it: the file kind, the enclosing bundle or the bundles inside
// (relative to root).
std::string describe(const ImportedPath& path, const fs::path& root) {
    // The parts are joined without sorting, so the expected texts also pin the order of the
    // bundles found: "BundleFolder Apps/Alpha.app Apps/Beta.bundle" fails if the two come the
    // other way round.
    std::string text = kindName(path.What);
    if (path.What == Kind::TranslationFile)
        text += " " + fileKindName(path.File);
    // lexically_relative works on the text of the paths and resolves no links, so a bundle reached
    // through a link shows under the link's name, as Links/Alpha.app and not Apps/Alpha.app.
    if (path.Bundle)
        text += " " + path.Bundle->Path().lexically_relative(root).string();
    for (const auto& bundle : path.Bundles)
        text += " " + bundle->Path().lexically_relative(root).string();
    return text;
}

// GoogleTest makes a new fixture object for each test, so the folders one test builds are not
// there for the next, and the same names (Quill.app, Mixed, tree) can be used again.
class ImportedPathTest : public ::testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so mDir still stands here and the
    // permissions are back before its own cleanup.
    void TearDown() override {
        // Give back what a case took away, so that the temporary folder can be removed.
        std::error_code ec;
        // The overload with an error code does not throw: in a test that made no Locked folder the
        // call fails, and the error is dropped on purpose.
        fs::permissions(mDir / "Locked", fs::perms::owner_all, fs::perm_options::add, ec);
    }

    // Takes a path relative to the temporary folder and gives the text that describe makes of its
    // classification. The path need not exist, as the rows for missing paths rely on.
    std::string classify(const std::string& relative) const {
        const auto item = FileItem::FromPath((mDir / relative).string());
        return describe(ImportedPath::Classify(*item), mDir.Path());
    }

    fixtures::TempDir mDir;
};

// The whole tree is built first and the rows then only classify paths in it. A folder added for
// one row can therefore change the result of another that looks at the same parent.
TEST_F(ImportedPathTest, EachKindAndWhichWinsWhereAPathCouldBeSeveral) {
    const fs::path root = mDir.Path();
    // Bundles, one of them carrying a framework, a locale tree and String Catalogs.
    const fs::path quill = fixtures::MakeBundle(root, "Quill.app");
    fixtures::AddResource(quill, "en.lproj", "Menu.strings", "\"a\" = \"b\";");
    // Pulls two ways: the path lies in a bundle, yet the locale folder is expected as LocaleTree
    // and the file as a translation file, not as InBundle.
    WriteFile(quill / "Contents/Resources/locale/de/LC_MESSAGES/quill.mo", "mo");
    // Unlike the locale tree above, String Catalogs inside a bundle do not win: their folder is
    // expected as InBundle, not as SourceTree.
    WriteFile(quill / "Contents/Resources/Sources/Menu.xcstrings", "{}");
    // This framework gets no Info.plist, so its name has to be enough to make it a bundle. It also
    // lies inside Quill.app, which shows that the nearest bundle is the one reported.
    fs::create_directories(quill / "Contents/Frameworks/Kit.framework/Resources/Sub");
    fs::create_directories(root / "Tool/Contents");
    // Tool has no bundle extension; Contents/Info.plist is what makes it a bundle.
    WriteFile(root / "Tool/Contents/Info.plist", "<plist/>");
    WriteFile(root / "Kit.framework/Resources/Info.plist", "<plist/>");

    // Folders of bundles, beside what would otherwise make them a source tree or a Linux source.
    fixtures::MakeBundle(root / "Apps", "Alpha.app");
    // Left empty, and still expected among the bundles of Apps.
    fs::create_directories(root / "Apps/Beta.bundle");
    WriteFile(root / "Apps/Catalogs/Menu.xcstrings", "{}");
    WriteFile(root / "Apps/notes.txt", "text");
    fixtures::MakeBundle(root / "Mixed", "Zed.app");
    WriteFile(root / "Mixed/de/LC_MESSAGES/zed.mo", "mo");
    WriteFile(root / "Mixed/zed_de.qm", "qm");
    fs::create_directories(root / "Links");
    fs::create_directory_symlink(root / "Apps/Alpha.app", root / "Links/Alpha.app");
    // The reverse of Mixed: here the folder's name, LC_MESSAGES, wins over the bundle it holds.
    WriteFile(root / "Odd/LC_MESSAGES/Inner.app/Contents/Info.plist", "<plist/>");

    // Linux translations.
    WriteFile(root / "locale/de/LC_MESSAGES/gtk30.mo", "mo");
    WriteFile(root / "locale/de/LC_MESSAGES/README", "text");
    WriteFile(root / "locale/fr/LC_MESSAGES/gtk30.mo", "mo");
    // Would make a plain folder a QtFolder, but the language folders beside it keep this one a
    // LocaleTree.
    WriteFile(root / "locale/qtbase_de.qm", "qm");
    WriteFile(root / "qt/qtbase_de.qm", "qm");
    // Together with the apps folder below this fixes an order: .qm files win over desktop entries,
    // and desktop entries win over .po files.
    WriteFile(root / "qt/org.kde.App.desktop", "[Desktop Entry]\n");
    WriteFile(root / "apps/org.gnome.Files.DESKTOP", "[Desktop Entry]\n");
    WriteFile(root / "apps/de.po", "po");
    WriteFile(root / "po/de.po", "po");
    WriteFile(root / "po/fr.mo", "mo");
    // A folder, not a file, so it is expected as Nothing, while po/gone.mo, which does not exist,
    // goes by its name and is a translation file.
    fs::create_directories(root / "po/zz.mo");

    // Source trees, and folders that are none of the above.
    WriteFile(root / "tree/App/Localizable.xcstrings", "{}");
    WriteFile(root / "tree/App/readme.txt", "text");
    WriteFile(root / "hidden/.build/Hidden.xcstrings", "{}");
    WriteFile(root / "Plain/readme.txt", "text");
    fs::create_directories(root / "Plain/Empty");
    // Neither this folder nor the file named file.app below may make Plain a gettext folder or a
    // folder of bundles: the name alone does not count when the type on disk is wrong.
    fs::create_directories(root / "Plain/folder.mo");
    WriteFile(root / "Plain/file.app", "not a folder");
    // A relative target is resolved from the link's own folder, so this points to Plain/nowhere,
    // which is not there, and counts as Missing. The next link points to itself; following it
    // fails with an error other than "not found", hence Unreadable.
    fs::create_symlink("nowhere", root / "Plain/dangling");
    fs::create_symlink("loop", root / "Plain/loop");
    fs::create_directories(root / "Looped");
    fs::create_symlink("loop.mo", root / "Looped/loop.mo");
    WriteFile(root / "Cycle/Menu.xcstrings", "{}");
    // The target "." is Cycle itself, so a walk that followed the link would come back to the same
    // folder through self/self and so on.
    fs::create_directory_symlink(".", root / "Cycle/self");

    const struct {
        const char* name;
        const char* path;
        std::string expected;
    } cases[] = {
        {"an application", "Quill.app", "Bundle"},
        {"a framework without Contents", "Kit.framework", "Bundle"},
        {"a folder with Contents/Info.plist", "Tool", "Bundle"},
        {"a language folder in a bundle", "Quill.app/Contents/Resources/en.lproj",
         "InBundle Quill.app"},
        {"a strings file in a bundle", "Quill.app/Contents/Resources/en.lproj/Menu.strings",
         "InBundle Quill.app"},
        {"a path in a bundle that is not there", "Quill.app/Contents/Resources/gone",
         "InBundle Quill.app"},
        {"String Catalogs in a bundle", "Quill.app/Contents/Resources/Sources",
         "InBundle Quill.app"},
        {"the nearest enclosing bundle",
         "Quill.app/Contents/Frameworks/Kit.framework/Resources/Sub",
         "InBundle Quill.app/Contents/Frameworks/Kit.framework"},
        {"a folder of bundles inside a bundle", "Quill.app/Contents/Frameworks",
         "BundleFolder Quill.app/Contents/Frameworks/Kit.framework"},
        {"a locale tree inside a bundle", "Quill.app/Contents/Resources/locale", "LocaleTree"},
        {"a translation file inside a bundle",
         "Quill.app/Contents/Resources/locale/de/LC_MESSAGES/quill.mo", "TranslationFile mo"},
        {"bundles beside String Catalogs and a file", "Apps",
         "BundleFolder Apps/Alpha.app Apps/Beta.bundle"},
        {"a bundle beside a locale tree and a .qm file", "Mixed", "BundleFolder Mixed/Zed.app"},
        {"a link to a bundle", "Links", "BundleFolder Links/Alpha.app"},
        {"an LC_MESSAGES folder holding a bundle", "Odd/LC_MESSAGES", "MessagesFolder"},
        {"a locale tree with a .qm file at its top", "locale", "LocaleTree"},
        {"an LC_MESSAGES folder", "locale/de/LC_MESSAGES", "MessagesFolder"},
        {"a file in LC_MESSAGES", "locale/de/LC_MESSAGES/gtk30.mo", "TranslationFile mo"},
        {"another file in LC_MESSAGES", "locale/de/LC_MESSAGES/README", "Nothing"},
        {"one language of a locale tree", "locale/de", "Nothing"},
        {"Qt files beside a desktop entry", "qt", "QtFolder"},
        {"a .qm file", "qt/qtbase_de.qm", "TranslationFile qm"},
        {"desktop entries beside a .po file, letter case ignored", "apps", "DesktopFolder"},
        {"a desktop entry", "apps/org.gnome.Files.DESKTOP", "TranslationFile desktop"},
        {"a folder of .po and .mo files", "po", "GettextFolder"},
        {"a .po file", "po/de.po", "TranslationFile po"},
        {"a .mo file that is not there", "po/gone.mo", "TranslationFile mo"},
        {"a folder named like a .mo file", "po/zz.mo", "Nothing"},
        {"a source tree", "tree", "SourceTree"},
        {"a folder of a source tree", "tree/App", "SourceTree"},
        {"a String Catalog", "tree/App/Localizable.xcstrings", "Nothing"},
        {"String Catalogs in hidden folders only", "hidden", "Nothing"},
        {"a source tree with a link to itself", "Cycle", "SourceTree"},
        {"a plain folder", "Plain", "Nothing"},
        {"a plain file", "Plain/readme.txt", "Nothing"},
        {"an empty folder", "Plain/Empty", "Nothing"},
        {"a file named like a bundle", "Plain/file.app", "Nothing"},
        {"a path that is not there", "Plain/Missing", "Missing"},
        {"a dangling link", "Plain/dangling", "Missing"},
        {"a link that loops", "Plain/loop", "Unreadable"},
        // Reading it says why it cannot be read.
        {"a link that loops, named as a .mo file", "Looped/loop.mo", "TranslationFile mo"},
        {"a folder of such a link", "Looped", "GettextFolder"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ goes on after a failure, so one run shows all the rows that differ, each under
        // its name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classify(c.path), c.expected) << c.path;
    }
}

TEST_F(ImportedPathTest, AFolderThatCannotBeListedIsUnreadable) {
    // The file has to be written before the permissions are taken away; afterwards an ordinary
    // user could not create it. It is also what makes the folder a GettextFolder when root lists
    // it.
    WriteFile(mDir / "Locked/de.po", "po");
    fs::permissions(mDir / "Locked", fs::perms::none);
    // Permissions do not stop root, who lists it as usual.
    EXPECT_EQ(classify("Locked"), ::geteuid() == 0 ? "GettextFolder" : "Unreadable");
    // Inside a bundle, the bundle is imported: its own reading reports what it cannot read.
    const fs::path bundle = fixtures::MakeBundle(mDir.Path(), "Quill.app");
    fs::create_directories(bundle / "Contents/Resources/fr.lproj");
    fs::permissions(bundle / "Contents/Resources/fr.lproj", fs::perms::none);
    EXPECT_EQ(classify("Quill.app/Contents/Resources/fr.lproj"), "InBundle Quill.app");
    // TearDown restores Locked alone, so this folder is given back here. The check above does not
    // end the test when it fails, so this line is still reached.
    fs::permissions(bundle / "Contents/Resources/fr.lproj", fs::perms::owner_all);
}

// The Linux import reads what the classification says and only that: a folder that holds a bundle
// beside a locale tree is the bundle's, and a language's folder is not a locale tree.
TEST_F(ImportedPathTest, TheLinuxImportFollowsTheClassification) {
    // The message with the empty id is the gettext header; the real bytes matter because this file
    // is imported, not just classified by its name.
    fixtures::MoFile mo;
    mo.Messages = {{"", fixtures::MoHeader()}, {"Cancel", "Abbrechen"}};
    WriteFile(mDir / "Mixed/de/LC_MESSAGES/zed.mo", mo.Bytes());
    const auto mixed = FileItem::FromPath((mDir / "Mixed").string());
    // Uses a new LinuxSources for each call, so catalogues of an earlier import cannot show up in
    // a later result.
    const auto catalogues = [](const std::shared_ptr<FileItem>& item) {
        LinuxSources sources;
        sources.Import(item);
        std::vector<std::string> names;
        for (const auto& c : sources.Catalogues)
            names.push_back(c->AppName);
        return names;
    };
    EXPECT_EQ(catalogues(mixed), std::vector<std::string>{"zed"});
    EXPECT_TRUE(LinuxSources::Holds(*mixed));

    // Adds a bundle beside the same locale tree. The .mo file stays as it was, so the bundle alone
    // turns the result from one catalogue to none.
    fixtures::MakeBundle(mDir / "Mixed", "Zed.app");
    const auto again = FileItem::FromPath((mDir / "Mixed").string());
    // Holds and Import are checked together so that they cannot disagree about the same folder.
    EXPECT_FALSE(LinuxSources::Holds(*again));
    EXPECT_TRUE(catalogues(again).empty());
    // Mixed/de does contain LC_MESSAGES/zed.mo, but it is one language of a tree and not the tree,
    // so nothing is imported.
    EXPECT_TRUE(catalogues(FileItem::FromPath((mDir / "Mixed/de").string())).empty());
}

// A catalogue reads a folder as a source tree only where the classification says so.
TEST_F(ImportedPathTest, ASourceTreeIsReadAsOneOnlyWhereClassifiedSo) {
    WriteFile(mDir / "tree/App/Localizable.xcstrings", "{}");
    const auto tree = FileItem::FromPath((mDir / "tree").string());
    EXPECT_EQ(ImportedPath::Classify(*tree).What, ImportedPath::Kind::SourceTree);
    EXPECT_TRUE(BundleLayout::HoldsStringCatalogs(*tree));
    // The same tree with a language folder of gettext's beside it is a locale tree.
    WriteFile(mDir / "tree/de/LC_MESSAGES/app.mo", "mo");
    const auto localeTree = FileItem::FromPath((mDir / "tree").string());
    EXPECT_EQ(ImportedPath::Classify(*localeTree).What, ImportedPath::Kind::LocaleTree);
    // Still true although the kind has changed: finding String Catalogs does not by itself make a
    // source tree, so a caller has to ask Classify as well.
    EXPECT_TRUE(BundleLayout::HoldsStringCatalogs(*localeTree));
}

}  // namespace
}  // namespace verbarium
