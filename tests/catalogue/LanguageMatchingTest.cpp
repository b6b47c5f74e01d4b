// A language without a region reaches an application's folders of its regions where the
// application has no folder of the language itself, in searches, lookups and language-by-language
// reading of locale trees.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/language/LanguageFilter.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesLinux.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(LanguageMatchingTest, ABareLanguageIsAnsweredByItsRegionsOnlyWithoutItsOwnTable) {
    struct Case {
        std::string code;
        std::string wanted;
        bool hasBare;
        bool answers;
    };
    const Case cases[] = {
        {"ja", "ja", false, true},        {"JA", "ja", false, true},
        {"ja_JP", "ja", false, true},     {"ja_JP", "ja", true, false},
        {"zh_Hans", "zh", false, true},   {"ja_JP", "ja_JP", true, true},
        {"ja", "ja_JP", false, false},    {"ja_KR", "ja_JP", false, false},
        {"jam", "ja", false, false},      {"pt_BR", "pt", false, true},
        {"Japanese", "ja", false, false},
    };
    for (const Case& c : cases) {
        const auto has = [&](std::string_view) { return c.hasBare; };
        EXPECT_EQ(LanguageCodes::Answers(c.code, c.wanted, has), c.answers)
            << c.code << " for " << c.wanted << (c.hasBare ? " beside it" : "");
    }

    // The filter of targets: a region of a target where the catalogue lacks the target; ignored
    // codes and explicit regions stay as they are.
    Dictionary only, ignored, codesWithBare, codesWithout;
    only.SetValue(std::string("ja"), true);
    only.SetValue(std::string("pt_PT"), true);
    ignored.SetValue(std::string("uk_UA"), true);
    codesWithBare.SetValue(std::string("ja"), true);
    const LanguageFilter filter{&ignored, &only, "uk"};
    EXPECT_TRUE(filter.TakesPart(Value("ja_JP"), codesWithout));
    EXPECT_FALSE(filter.TakesPart(Value("ja_JP"), codesWithBare));
    EXPECT_FALSE(filter.TakesPart(Value("pt_BR"), codesWithout));
    EXPECT_FALSE(filter.TakesPart(Value("uk_UA"), codesWithout));
    EXPECT_FALSE(filter.TakesPart(Value("de_DE"), codesWithout));
}

class LanguageMatchingImportTest : public ::testing::Test {
  protected:
    fixtures::TempDir mDir;

    // An application with English and a Japanese folder named folder.
    void app(const std::string& name, const std::vector<std::string>& folders) {
        const auto b = fixtures::MakeBundle(mDir.Path() / "Apps", name + ".app");
        fixtures::AddResource(b, "en.lproj", "Localizable.strings",
                              fixtures::StringsText({{"Open", "Open"}}));
        for (const std::string& f : folders)
            fixtures::AddResource(b, f + ".lproj", "Localizable.strings",
                                  fixtures::StringsText({{"Open", "開く " + f}}));
    }
    static Lines rows(const std::vector<Tuple>& found) {
        Lines out;
        for (const Tuple& r : found)
            out.push_back(r[4].StringValue() + " " + r[0].StringValue() + " " + r[3].StringValue());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// "ja" against folders ja, ja_JP, ja-JP and Japanese, as search language and as target.
TEST_F(LanguageMatchingImportTest, JapaneseReachesEveryFolderFormOfIt) {
    app("Bare", {"ja"});
    app("Underscore", {"ja_JP"});
    app("Hyphen", {"ja-JP"});
    app("Legacy", {"Japanese"});
    app("Both", {"ja", "ja_JP"});
    app("None", {"de"});
    TranslatedApps registry;
    registry.AddDir(FileItem::FromPath((mDir.Path() / "Apps").string()));
    const Lines expected{
        "Bare ja 開く ja",
        "Both ja 開く ja",
        "Hyphen ja_JP 開く ja-JP",
        "Legacy ja 開く Japanese",
        "Underscore ja_JP 開く ja_JP",
    };
    EXPECT_EQ(rows(registry.Find("ja", "開く")), expected);

    registry.OnlyLangs = std::make_shared<Dictionary>();
    registry.OnlyLangs->SetValue(std::string("ja"), true);
    const auto english = registry.Find("en", "Open");
    ASSERT_FALSE(english.empty());
    Lines targets;
    for (const std::string& t : rows(registry.GetTranslations(english.front()))) {
        if (t.find(" en ") == std::string::npos)
            targets.push_back(t);
    }
    EXPECT_EQ(targets, expected);

    // An explicit region stays explicit.
    registry.OnlyLangs = std::make_shared<Dictionary>();
    registry.OnlyLangs->SetValue(std::string("ja_JP"), true);
    Lines regional;
    for (const std::string& t : rows(registry.GetTranslations(english.front()))) {
        if (t.find(" en ") == std::string::npos)
            regional.push_back(t);
    }
    EXPECT_EQ(regional, (Lines{"Both ja_JP 開く ja_JP", "Hyphen ja_JP 開く ja-JP",
                               "Underscore ja_JP 開く ja_JP"}));
    EXPECT_EQ(rows(registry.Find("ja_JP", "開く")), regional);
}

// A locale tree read only for the languages wanted reads a domain's region folder for a bare
// language the domain has no folder of.
TEST_F(LanguageMatchingImportTest, ALocaleTreeReadsTheRegionOfAWantedLanguage) {
    const fs::path root = mDir.Path() / "locale";
    const auto mo = [](const std::string& text) {
        fixtures::MoFile file;
        file.Messages = {{"", fixtures::MoHeader()}, {"Open", text}};
        return file.Bytes();
    };
    fixtures::WriteFile(root / "ja_JP" / "LC_MESSAGES" / "regional.mo", mo("開く ja_JP"));
    fixtures::WriteFile(root / "ja" / "LC_MESSAGES" / "both.mo", mo("開く ja"));
    fixtures::WriteFile(root / "ja_JP" / "LC_MESSAGES" / "both.mo", mo("開く ja_JP"));
    fixtures::WriteFile(root / "de_DE" / "LC_MESSAGES" / "regional.mo", mo("Öffnen"));
    TranslatedApps registry;
    registry.LoadOnly = std::make_shared<Dictionary>();
    registry.LoadOnly->SetValue(std::string("ja"), true);
    registry.AddDir(FileItem::FromPath(root.string()));
    EXPECT_EQ(rows(registry.Find("ja", "開く")),
              (Lines{"both ja 開く ja", "regional ja_JP 開く ja_JP"}));
    EXPECT_TRUE(registry.HasPendingLanguages());
    registry.LoadLanguages(nullptr);
    EXPECT_EQ(rows(registry.Find("de_DE", "Öffnen")), (Lines{"regional de_DE Öffnen"}));
}

}  // namespace
}  // namespace verbarium
