// An import error never loses what was imported before it: whatever kind of file ends the import
// of a bundle, every catalogue registered earlier keeps all of its strings, the failed bundle adds
// nothing, and the next import works. A tolerant import of the same folder goes past the file and
// keeps the rest of that bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "platform/Exceptions.h"
#include "reliability/Reliability.h"
#include "support/Debugging.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesPlist.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using fixtures::PlistNode;
using fixtures::StringEntries;
using Lines = std::vector<std::string>;

std::shared_ptr<FileItem> item(const fs::path& path) {
    return FileItem::FromPath(path.string());
}

Lines names(const TranslatedApps& apps) {
    return fixtures::AppNames(apps);
}

// Every string of every registered catalogue in every language, as "lang context key value".
Lines everything(const TranslatedApps& apps) {
    Lines out;
    for (const char* lang : {"en", "de", "fr"}) {
        for (const Tuple& t : apps.Find(lang, "")) {
            out.push_back(t[0].StringValue() + " " + t[1].StringValue() + " " + t[2].StringValue() +
                          " " + t[3].StringValue());
        }
    }
    return out;
}

// A bundle with two languages; its strings carry its name so that a lost one shows.
fs::path goodBundle(const fs::path& parent, const std::string& name) {
    const auto b = fixtures::MakeBundle(parent, name + ".app");
    fixtures::AddResource(b, "en.lproj", "Localizable.strings",
                          fixtures::StringsText({{name + " Save", "Save"}, {"Open", "Open"}}));
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{name + " Save", "Sichern"}}));
    return b;
}

struct FailureCase {
    const char* name;
    // Puts the damaged item into the bundle; returns the path that the error names.
    std::function<fs::path(const fs::path& bundle)> damage;
    // The framework error kind the strict import ends with.
    const char* kind;
    // Whether a tolerant import goes past the file (false: it reads it after all).
    bool tolerantSkips;
};

const FailureCase kFailures[] = {
    {"text syntax error",
     [](const fs::path& b) {
         return fixtures::AddResource(b, "fr.lproj", "Menu.strings", "\"a\" = \"b\" x");
     },
     "CustomException", true},
    {"key repeated in another letter case",
     [](const fs::path& b) {
         return fixtures::AddResource(b, "fr.lproj", "Menu.strings",
                                      "\"a\" = \"b\";\n\"A\" = \"c\";\n");
     },
     "CustomException", false},
    {"values conflicting across files of a table",
     [](const fs::path& b) {
         fixtures::AddResource(b, "Base.lproj", "Menu.nib",
                               fixtures::NibArchive({{"Quit", "Quit"}}));
         return fixtures::AddResource(b, "en.lproj", "Menu.strings",
                                      fixtures::StringsText({{"Quit", "Exit"}}));
     },
     "InternalError", false},
    {"nib whose root is an array",
     [](const fs::path& b) {
         return fixtures::AddResource(
             b, "Base.lproj", "Menu.nib",
             fixtures::BinaryPlist(PlistNode::Array({PlistNode::String("$objects")})));
     },
     "IllegalCastException", true},
    {"loctable without LocProvenance",
     [](const fs::path& b) {
         return fixtures::AddTopResource(
             b, "Menu.loctable",
             fixtures::BinaryPlist(PlistNode::Dict({{"en", PlistNode::Dict({})}})));
     },
     "KeyNotFoundException", true},
    {"strings file that is a dangling link",
     [](const fs::path& b) {
         const auto link = b / "Contents/Resources/fr.lproj/Menu.strings";
         fs::create_directories(link.parent_path());
         fs::create_symlink("nowhere.strings", link);
         return link;
     },
     "IOException", true},
    {"strings file that is a FIFO",
     [](const fs::path& b) {
         const auto fifo = b / "Contents/Resources/fr.lproj/Menu.strings";
         fs::create_directories(fifo.parent_path());
         reliability::MakeFifo(fifo);
         return fifo;
     },
     "IOException", true},
};

class ImportFailureTest : public ::testing::TestWithParam<FailureCase> {
  protected:
    void SetUp() override { Debugging::ResetForTesting(); }
    void TearDown() override { Debugging::ResetForTesting(); }
    fixtures::TempDir mDir;
};

TEST_P(ImportFailureTest, EarlierAppsStay) {
    const FailureCase& c = GetParam();
    // Earlier is imported alone first; then a folder of A, B (damaged) and C, where B fails alone
    // and C still imports; then Later. A second bundle named Earlier, damaged the same way, must
    // not touch the first one.
    const auto earlier = goodBundle(mDir / "One", "Earlier");
    const fs::path apps = mDir / "Apps";
    goodBundle(apps, "A");
    const auto bad = goodBundle(apps, "B");
    const fs::path badFile = c.damage(bad);
    goodBundle(apps, "C");
    const auto earlierAgain = goodBundle(mDir / "Two", "Earlier");
    c.damage(earlierAgain);
    const auto later = goodBundle(mDir / "Three", "Later");

    TranslatedApps registry;
    registry.AddDir(item(earlier));
    const Lines earlierStrings = everything(registry);
    ASSERT_EQ(earlierStrings.size(), 3u);

    try {
        registry.AddDir(item(apps));
        FAIL() << "no error";
    } catch (const RuntimeException& e) {
        EXPECT_STREQ(e.TypeName(), c.kind) << e.Message();
        EXPECT_EQ(e.Where, badFile.string());
    }
    ASSERT_EQ(registry.LastFailures().size(), 1u);
    EXPECT_EQ(registry.LastFailures()[0].Bundle, bad.string());
    EXPECT_EQ(names(registry), (Lines{"Earlier", "A", "C"}));
    const Lines afterFailure = everything(registry);
    EXPECT_EQ(afterFailure.size(), 9u);
    for (const std::string& line : earlierStrings)
        EXPECT_NE(std::find(afterFailure.begin(), afterFailure.end(), line), afterFailure.end())
            << line;

    EXPECT_THROW(registry.AddDir(item(earlierAgain)), RuntimeException);
    EXPECT_EQ(everything(registry), afterFailure);

    registry.AddDir(item(later));
    EXPECT_EQ(names(registry), (Lines{"Earlier", "A", "C", "Later"}));
    EXPECT_EQ(everything(registry).size(), 12u);
}

// A tolerant import goes past the file and keeps the rest.
TEST_P(ImportFailureTest, TolerantGoesOn) {
    const FailureCase& c = GetParam();
    const fs::path apps = mDir / "Apps";
    goodBundle(apps, "A");
    const auto bad = goodBundle(apps, "B");
    const fs::path badFile = c.damage(bad);
    goodBundle(apps, "C");

    TranslatedApps registry;
    registry.Tolerant = true;
    registry.AddDir(item(apps));
    EXPECT_EQ(names(registry), (Lines{"A", "B", "C"}));
    const Lines all = everything(registry);
    for (const char* name : {"A", "B", "C"}) {
        const std::string german = std::string("de Localizable ") + name + " Save Sichern";
        EXPECT_NE(std::find(all.begin(), all.end(), german), all.end()) << german;
    }
    Lines skipped;
    for (const SkippedFile& s : registry.LastSkipped()) {
        skipped.push_back(s.Path);
        EXPECT_EQ(s.Bundle, bad.string());
        EXPECT_FALSE(s.Reason.empty());
    }
    EXPECT_EQ(skipped, c.tolerantSkips ? Lines{badFile.string()} : Lines{});
}

INSTANTIATE_TEST_SUITE_P(Failures, ImportFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
}  // namespace verbarium
