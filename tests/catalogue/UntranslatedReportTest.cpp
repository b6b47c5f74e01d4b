#include "catalogue/views/UntranslatedReport.h"

#include <gtest/gtest.h>

#include "catalogue/imports/TranslatedApps.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

class UntranslatedReportTest : public ::testing::Test {
  protected:
    void bundle(const std::string& name,
                const std::vector<std::pair<std::string, Entries>>& langs) {
        const auto b = fixtures::MakeBundle(mDir.Path(), name + ".app");
        for (const auto& [lang, entries] : langs)
            fixtures::AddResource(b, lang + ".lproj", "Localizable.strings",
                                  fixtures::StringsText(entries));
        mApps.AddDir(FileItem::FromPath(b.string()));
    }

    // Each entry as "app kind key: source -> value".
    Lines report(const std::string& lang, UntranslatedReport::Report* whole = nullptr) {
        UntranslatedReport::Query query;
        query.Lang = lang;
        UntranslatedReport::Report made = UntranslatedReport::Make(*mApps.Snapshot(), query);
        Lines out;
        for (const UntranslatedReport::App& app : made.Apps) {
            for (const UntranslatedReport::Entry& e : app.Entries)
                out.push_back(app.Name + " " + UntranslatedReport::KindName(e.What) + " " + e.Key +
                              ": " + e.Source + " -> " + e.Value);
        }
        if (whole)
            *whole = std::move(made);
        return out;
    }

    fixtures::TempDir mDir;
    TranslatedApps mApps;
};

// Which strings count, one case a key.
TEST_F(UntranslatedReportTest, UnchangedAndMissingStrings) {
    bundle(
        "Mail",
        {{"en",
          {{"translated", "Inbox"},
           {"mnemonic", "_Send"},         // "Send": differs only in the mnemonic
           {"ellipsis", "Attach…"},       // "Attach...": differs only in the ellipsis
           {"same", "Drafts"},            // unchanged
           {"case", "OK"},                // "Ok": letter case counts, so translated
           {"number", "%d"},              // no letters: the same everywhere
           {"dash", "%1$@ – %2$@"},       // no letters outside placeholders
           {"placeholder", "%ld files"},  // letters beside a placeholder
           {"missing", "Archive"},        // no German, French has it
           {"nowhere", "Junk"},           // no German, and no other language either
           {"blank", "Outbox"}}},         // a blank German string, French has it
         {"de",
          {{"translated", "Posteingang"},
           {"mnemonic", "Send"},
           {"ellipsis", "Attach..."},
           {"same", "Drafts"},
           {"case", "Ok"},
           {"number", "%d"},
           {"dash", "%1$@ – %2$@"},
           {"placeholder", "%ld files"},
           {"blank", ""}}},
         {"fr", {{"translated", "Boîte"}, {"missing", "Archiver"}, {"blank", "Boîte d’envoi"}}}});
    UntranslatedReport::Report whole;
    EXPECT_EQ(report("de", &whole),
              (Lines{"Mail unchanged mnemonic: _Send -> Send",
                     "Mail unchanged ellipsis: Attach… -> Attach...",
                     "Mail unchanged same: Drafts -> Drafts",
                     "Mail unchanged placeholder: %ld files -> %ld files",
                     "Mail missing missing: Archive -> ", "Mail missing blank: Outbox -> "}));
    ASSERT_EQ(whole.Apps.size(), 1u);
    EXPECT_EQ(whole.Apps[0].Strings, 11u);
    EXPECT_EQ(whole.Apps[0].Unchanged, 4u);
    EXPECT_EQ(whole.Apps[0].Missing, 2u);
}

// An application without the language at all is named apart, not listed string by string; one
// with a region of it is looked into.
TEST_F(UntranslatedReportTest, ApplicationsWithoutTheLanguage) {
    bundle("Notes", {{"en", {{"a", "Notes"}}}, {"fr", {{"a", "Notes"}}}});
    bundle("Maps", {{"en", {{"a", "Maps"}}}, {"de_AT", {{"a", "Maps"}}}});
    bundle("Clock", {{"en", {{"a", "Clock"}}}, {"de", {{"a", "Uhr"}}}});
    UntranslatedReport::Report whole;
    EXPECT_EQ(report("de", &whole), (Lines{"Maps unchanged a: Maps -> Maps"}));
    EXPECT_EQ(whole.WithoutLanguage, (std::vector<std::string>{"Notes"}));
    EXPECT_TRUE(report("en").empty());
}

TEST(UntranslatedLetters, PlaceholdersAndPunctuationAreNoLetters) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"%d", false},   {"%1$@ – %2$@", false}, {"…", false},  {"1.0", false},
        {"100%", false}, {"%s files", true},     {"%%d", true}, {"Übersicht", true},
        {"日本", true},  {"%-10.3lf", false},    {"", false},   {"(%ld)", false},
        {"x%", true},    {"→ •", false},
    };
    for (const auto& [text, letters] : cases)
        EXPECT_EQ(UntranslatedReport::HasLetters(text), letters) << text;
}

}  // namespace
}  // namespace verbarium
