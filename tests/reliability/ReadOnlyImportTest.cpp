// Importing only reads: whatever reads a bundle (the command-line front end with every command and
// option, a tolerant import that goes past what it cannot read) leaves every item of it as it was:
// bytes, modification times, folders and links. The registry's strict import is checked the same
// way in the catalogue's tests.
#include <gtest/gtest.h>

#include <sstream>

#include "catalogue/imports/TranslatedApps.h"
#include "cli/Cli.h"
#include "persistence/CFPreferences.h"
#include "reliability/Reliability.h"
#include "support/Debugging.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesPlist.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::PlistNode;

// Builds the bundle afresh for each test, mixing well-formed, lenient and damaged items, so that
// one snapshot covers reading that succeeds and reading that fails. The snapshot is taken after
// SetUp, so the building never counts as a change.
class ReadOnlyImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Preferences and the log are static state shared by the whole test process; both are
        // reset here and again in TearDown so that no test depends on the one before.
        CoreFoundation::CFPreferences::ResetForTesting();
        Debugging::ResetForTesting();
        // Every kind of resource, some that only a tolerant import reads, and some that nothing
        // reads.
        mBundle = fixtures::MakeBundle(mDir.Path(), "Quill.app");
        fixtures::AddResource(mBundle, "en.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Save", "Save"}, {"Open", "Open"}}));
        fixtures::AddResource(mBundle, "de.lproj", "Localizable.strings",
                              fixtures::StringsBinary({{"Save", "Sichern"}}));
        // Unquoted words and a last entry without its semicolon: the tolerant mode accepts this,
        // and the search for Enregistrer below proves that the file was really read.
        fixtures::AddResource(mBundle, "fr.lproj", "Localizable.strings",
                              "Save = Enregistrer;\n\"Open\" = \"Ouvrir\"\n");
        fixtures::AddResource(
            mBundle, "es.lproj", "Localizable.strings",
            fixtures::XmlPlist(PlistNode::Dict({{"Save", PlistNode::String("Guardar")}})));
        // The stray marks after the value make even the tolerant import give up on this file, so
        // it is expected among the skipped ones.
        mBroken = fixtures::AddResource(mBundle, "it.lproj", "Localizable.strings",
                                        "\"Save\" = \"Salva\" ???");
        fixtures::AddResource(mBundle, "Base.lproj", "MainMenu.nib",
                              fixtures::NibArchive({{"Quit", "Quit"}}));
        fixtures::AddResource(mBundle, "Base.lproj", "Window.nib/keyedobjects.nib",
                              fixtures::NibArchive({{"Close", "Close"}}));
        fixtures::AddTopResource(mBundle, "Localizable.loctable",
                                 fixtures::Loctable({"ja"}, {{"ja", {{"Save", "保存"}}}}));
        fixtures::AddTopResource(mBundle, "Broken.loctable", "bplist00 damaged");
        // Both link targets are relative and resolve from the folder holding the link:
        // German.lproj leads to the de.lproj beside it, Gone.strings to nothing.
        fs::create_directory_symlink("de.lproj", mBundle / "Contents/Resources/German.lproj");
        fs::create_symlink("nowhere.strings", mBundle / "Contents/Resources/en.lproj/Gone.strings");
    }
    void TearDown() override {
        CoreFoundation::CFPreferences::ResetForTesting();
        Debugging::ResetForTesting();
    }

    static int run(const std::vector<std::string>& args, std::string* out = nullptr) {
        std::ostringstream o, e;
        const int status = cli::Run(args, o, e);
        if (out)
            *out = o.str();
        return status;
    }
    std::string resource(const std::string& relative) const {
        return (mBundle / "Contents/Resources" / relative).string();
    }

    fixtures::TempHome mHome;
    fixtures::TempDir mDir;
    fs::path mBundle;
    fs::path mBroken;
};

TEST_F(ReadOnlyImportTest, TheCommandLineOnlyReads) {
    // A snapshot holds modification times but no access times, so the reading itself does not show
    // as a difference.
    const auto before = reliability::SnapshotTree(mBundle);
    const std::string b = mBundle.string();
    // The order matters: the checks after the loop pick outputs by position, 1 being the French
    // search and 7 the reading of es.lproj. A command put in before either shifts these numbers.
    const std::vector<std::vector<std::string>> commands{
        {"find", "--targets", "*", "save", b},
        {"find", "--tolerant", "--json", "--search", "fr", "enregistrer", b},
        {"find", "--tolerant", "--search", "de", "sichern", resource("German.lproj")},
        {"translations", "--tolerant", "--targets", "*", "Localizable", "Save", b},
        {"translations", "--base", "de", "MainMenu", "Quit", b, resource("Base.lproj")},
        {"read", resource("en.lproj/Localizable.strings")},
        {"read", "--tolerant", resource("fr.lproj/Localizable.strings")},
        {"read", "--tolerant", "--json", resource("es.lproj/Localizable.strings")},
        {"read", resource("it.lproj/Localizable.strings")},
        {"read", "--nib", resource("Base.lproj/Window.nib")},
        {"read", resource("en.lproj/Gone.strings")},
    };
    std::vector<std::string> outputs;
    for (const auto& args : commands) {
        // The slot is added first so that the pointer passed on refers to this command's own
        // output. The status is left unchecked, since a command that fails must leave the bundle
        // alone too.
        outputs.emplace_back();
        run(args, &outputs.back());
    }
    // The tolerant commands did get at the files that only they read.
    EXPECT_NE(outputs[1].find("Enregistrer"), std::string::npos) << outputs[1];
    EXPECT_NE(outputs[7].find("Guardar"), std::string::npos) << outputs[7];
    EXPECT_EQ(reliability::Differences(before, reliability::SnapshotTree(mBundle)),
              std::vector<std::string>{});
}

TEST_F(ReadOnlyImportTest, ATolerantImportOnlyReads) {
    const auto before = reliability::SnapshotTree(mBundle);
    TranslatedApps registry;
    registry.Tolerant = true;
    registry.AddDir(FileItem::FromPath(mBundle.string()));
    // The folder around the bundle and a language folder inside it lead to the same bundle again,
    // which must stay one entry: the count is 1 and the French string is found once, not three
    // times.
    registry.AddDir(FileItem::FromPath(mDir.Path().string()));
    registry.AddDir(FileItem::FromPath(resource("fr.lproj")));
    ASSERT_EQ(registry.Count(), 1);
    EXPECT_EQ(registry.Find("fr", "enregistrer").size(), 1u);
    std::vector<std::string> skipped;
    for (const SkippedFile& s : registry.LastSkipped())
        skipped.push_back(s.Path);
    // The comparison is exact, so the order counts too. The French and Spanish files are absent
    // because the tolerant mode reads them.
    EXPECT_EQ(skipped, (std::vector<std::string>{resource("Broken.loctable"),
                                                 resource("en.lproj/Gone.strings"),
                                                 resource("it.lproj/Localizable.strings")}));
    EXPECT_EQ(reliability::Differences(before, reliability::SnapshotTree(mBundle)),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace verbarium
