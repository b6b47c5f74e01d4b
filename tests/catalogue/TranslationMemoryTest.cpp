#include "catalogue/views/TranslationMemory.h"

#include <gtest/gtest.h>

#include "catalogue/imports/TranslatedApps.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Four applications saying "Open Recent" under four keys, with their toolkits' marks; one of them
// shouts it, which is another wording.
class TranslationMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto bundle = [&](const std::string& name, const Entries& en, const Entries& de) {
            const auto b = fixtures::MakeBundle(mDir.Path(), name + ".app");
            fixtures::AddResource(b, "en.lproj", "Localizable.strings", fixtures::StringsText(en));
            fixtures::AddResource(b, "de.lproj", "Localizable.strings", fixtures::StringsText(de));
            mApps.AddDir(FileItem::FromPath(b.string()));
        };
        bundle("Editor",
               {{"open-recent", "Open _Recent"}, {"save-pdf", "Save the document as PDF"}},
               {{"open-recent", "Zuletzt geöffnet"}, {"save-pdf", "Dokument als PDF sichern"}});
        bundle("Mail", {{"abc-12.title", "Open Recent\u2026"}},
               {{"abc-12.title", "Zuletzt geöffnet …"}});
        bundle("Notes", {{"menu.open", "Open &Recent"}}, {{"menu.open", "Zuletzt geöffnet"}});
        bundle("Shout", {{"OPEN", "OPEN RECENT"}}, {{"OPEN", "ZULETZT"}});
    }

    // Each group as "lang count value (apps)".
    static std::vector<std::string> shown(const std::vector<TranslationVariant>& groups) {
        std::vector<std::string> out;
        for (const TranslationVariant& g : groups) {
            std::string apps;
            for (const std::string& a : g.Apps)
                apps += (apps.empty() ? "" : ", ") + a;
            out.push_back(g.Lang + " " + std::to_string(g.Apps.size()) + " " + g.Value + " (" +
                          apps + ")");
        }
        return out;
    }

    fixtures::TempDir mDir;
    TranslatedApps mApps;
};

TEST_F(TranslationMemoryTest, TheSameWordingUnderAnyKeyMeetsItsTranslations) {
    const TranslationMemory memory(mApps.Snapshot(), "en");
    using Lines = std::vector<std::string>;
    const Lines openRecent = {"en 1 Open _Recent (Editor)", "en 1 Open Recent\u2026 (Mail)",
                              "en 1 Open &Recent (Notes)", "de 2 Zuletzt geöffnet (Editor, Notes)",
                              "de 1 Zuletzt geöffnet … (Mail)"};
    for (const char* asked : {"Open Recent", "Open _Recent", "Open Recent...", "open  Recent"}) {
        SCOPED_TRACE(asked);
        if (std::string(asked) == "open  Recent")
            EXPECT_TRUE(memory.Exact(asked).empty());  // letter case counts
        else
            EXPECT_EQ(shown(memory.Exact(asked)), openRecent);
    }
    EXPECT_EQ(shown(memory.Exact("OPEN RECENT")),
              (Lines{"en 1 OPEN RECENT (Shout)", "de 1 ZULETZT (Shout)"}));
}

// With targets chosen, the search language still comes first: a lookup keeps the code it is
// filtered by for as long as it looks.
TEST_F(TranslationMemoryTest, TheSearchLanguageComesFirstWhateverTheTargets) {
    mApps.OnlyLangs = std::make_shared<Dictionary>();
    mApps.OnlyLangs->SetValue("de", true);
    const TranslationMemory memory(mApps.Snapshot(), "en");
    EXPECT_EQ(shown(memory.Exact("OPEN RECENT")),
              (std::vector<std::string>{"en 1 OPEN RECENT (Shout)", "de 1 ZULETZT (Shout)"}));
}

TEST_F(TranslationMemoryTest, SimilarWordingsComeWithTheirScoreAndTranslations) {
    const TranslationMemory memory(mApps.Snapshot(), "en");
    const auto matches = memory.Similar("Save the document as PDF file");
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches.front().Source, "Save the document as PDF");
    EXPECT_GE(matches.front().Score, 70);
    EXPECT_LT(matches.front().Score, 100);
    EXPECT_EQ(shown(matches.front().Translations),
              (std::vector<std::string>{"en 1 Save the document as PDF (Editor)",
                                        "de 1 Dokument als PDF sichern (Editor)"}));
    EXPECT_TRUE(memory.Similar("Something else entirely").empty());
    // The same wording is the best match there is.
    EXPECT_EQ(memory.Similar("Open Recent").front().Score, 100);
}

// One memory per snapshot and language, made at the first lookup; an import makes the next one,
// which knows the new strings. A string with no source-language text is known by its key.
TEST_F(TranslationMemoryTest, KeptPerSnapshotAndMadeAgainAfterAnImport) {
    const auto first = TranslationMemory::Of(mApps.Snapshot(), "en");
    EXPECT_EQ(TranslationMemory::Of(mApps.Snapshot(), "en"), first);
    EXPECT_NE(TranslationMemory::Of(mApps.Snapshot(), "de"), first);

    const auto b = fixtures::MakeBundle(mDir.Path(), "Keyed.app");
    fixtures::AddResource(b, "en.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open Recent", ""}}));
    fixtures::AddResource(b, "de.lproj", "Localizable.strings",
                          fixtures::StringsText({{"Open Recent", "Zuletzt benutzt"}}));
    mApps.AddDir(FileItem::FromPath(b.string()));
    const auto next = TranslationMemory::Of(mApps.Snapshot(), "en");
    EXPECT_NE(next, first);
    const std::vector<std::string> groups = shown(next->Exact("Open Recent"));
    EXPECT_NE(std::find(groups.begin(), groups.end(), "de 1 Zuletzt benutzt (Keyed)"),
              groups.end());
    EXPECT_TRUE(shown(first->Exact("Open Recent")).size() < groups.size());
}

}  // namespace
}  // namespace verbarium
