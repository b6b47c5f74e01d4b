// Walks that end at a depth limit say where they ended, so that what lies below is never left out
// silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/sources/BundleLayout.h"
#include "support/Debugging.h"
#include "support/Fixtures.h"
#include "support/FixturesApple.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Log entries that hold text.
long logged(const std::string& text) {
    const Lines log = Debugging::AllMessages();
    return std::count_if(log.begin(), log.end(), [&](const std::string& entry) {
        return entry.find(text) != std::string::npos;
    });
}

// name.app carrying frameworks each inside the one before, levels deep; returns the bundles from
// the top down.
std::vector<fs::path> nestedChain(const fs::path& parent, const std::string& name, int levels) {
    std::vector<fs::path> chain{fixtures::MakeBundle(parent, name + ".app")};
    fixtures::AddResource(chain.back(), "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open", "Öffnen"}}));
    for (int level = 1; level <= levels; ++level) {
        chain.push_back(fixtures::MakeBundle(chain.back() / "Contents" / "Frameworks",
                                             "L" + std::to_string(level) + ".framework"));
        fixtures::AddResource(chain.back(), "de.lproj", "Kit.strings",
                              fixtures::StringsText({{"Open", "Öffnen"}}));
    }
    return chain;
}

TEST(BundleNestingTest, BundlesNestedTooDeepAreSaidOnceAnImport) {
    fixtures::TempDir dir;
    const int limit = BundleLayout::kMaxNesting;
    const auto first = nestedChain(dir / "apps", "Deep", limit + 2);
    nestedChain(dir / "apps", "Deeper", limit + 1);
    const auto shallow = nestedChain(dir / "shallow", "Flat", limit);
    Debugging::ResetForTesting();

    TranslatedApps apps;
    apps.Tolerant = true;
    apps.AddDir(FileItem::FromPath((dir / "apps").string()));
    // Every level to the limit is imported, the one below is not.
    const Lines names = fixtures::AppNames(apps);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Deep › L1 › L2 › L3 › L4"), 1);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.find("L5") != n.npos; }),
              0);
    // Said once for the whole import, naming the first bundle whose bundles were left out.
    ASSERT_EQ(apps.LastSkipped().size(), 1u);
    const SkippedFile& said = apps.LastSkipped().front();
    EXPECT_EQ(said.Path, first[static_cast<std::size_t>(limit)].string());
    EXPECT_EQ(said.Bundle, first.front().string());
    EXPECT_NE(said.Reason.find("more than " + std::to_string(limit) + " levels deep"),
              std::string::npos)
        << said.Reason;
    EXPECT_EQ(logged("levels deep are not imported"), 1);

    // Nothing left out, nothing said.
    Debugging::ResetForTesting();
    apps.AddDir(FileItem::FromPath(shallow.front().string()));
    EXPECT_TRUE(apps.LastSkipped().empty());
    EXPECT_EQ(logged("levels deep"), 0);
    Debugging::ResetForTesting();
}

TEST(BundleNestingTest, AStringCatalogBelowTheSourceTreeLimitIsSaid) {
    fixtures::TempDir dir;
    const fs::path tree = dir / "Notes";
    const std::string catalog = fixtures::XcStrings(
        "en", {{"Open", fixtures::XcEntry({{"de", fixtures::XcUnit("Öffnen")}})}});
    fixtures::WriteFile(tree / "App" / "Localizable.xcstrings", catalog);
    fs::path deep = tree;
    for (int i = 0; i < 14; ++i)
        deep /= "d" + std::to_string(i);
    fixtures::WriteFile(deep / "Deep.xcstrings", catalog);
    Debugging::ResetForTesting();
    TranslatedApps apps;
    apps.Tolerant = true;
    apps.AddDir(FileItem::FromPath(tree.string()));
    EXPECT_EQ(apps.Count(), 1);
    EXPECT_EQ(logged("levels deep in a source tree are not read: " + tree.string() + "/d0/"), 1);
    Debugging::ResetForTesting();
}

}  // namespace
}  // namespace verbarium
