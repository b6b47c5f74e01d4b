/*
 * Checks how the consistency report groups, orders and filters the differing translations of one
 * source wording. The fixture writes small bundles with English and German string tables to a
 * temporary directory and imports each into one registry. A test then picks a query, and a helper
 * runs the report on a snapshot of that registry and flattens every item to one line of text.
 * Comparing whole lines pins the order of wordings, of their translations and of the application
 * names, as well as the counts.
 */
#include "catalogue/views/ConsistencyReport.h"

#include <gtest/gtest.h>

#include "catalogue/imports/TranslatedApps.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// Five applications whose German disagrees in known ways. The keys differ from application to
// application, and so do the source texts' mnemonics and ellipses.
class ConsistencyReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bundle("A",
               {{"save", "Save"},
                {"quit", "Quit"},
                {"close", "Close"},
                {"copy", "Copy"},
                {"help", "Help"},
                {"paste", "Paste"},
                {"paste.menu", "_Paste"},
                {"cut", "Cut"},
                {"delete", "Delete"}},
               {{"save", "Sichern"},
                {"quit", "Beenden"},
                {"close", "Schließen"},
                {"copy", "Kopieren"},
                {"help", "Hilfe"},
                {"paste", "Einfügen"},
                {"paste.menu", "Einsetzen"},
                {"cut", "Ausschneiden"},
                {"delete", "Löschen"}});
        // Mnemonic marks must not split a wording or a way: "_Save" joins A's "Save", "Cu_t" joins
        // "Cut", and "_Sichern" counts with "Sichern". Letter case and ß against ss do split a
        // way, so "ausschneiden" and "Schliessen" stand apart from A's spellings.
        bundle("B",
               {{"menu.save", "_Save"},
                {"menu.quit", "_Quit"},
                {"menu.close", "_Close"},
                {"menu.copy", "_Copy"},
                {"menu.help", "_Help"},
                {"menu.cut", "Cu_t"},
                {"menu.delete", "_Delete"}},
               {{"menu.save", "_Sichern"},
                {"menu.quit", "_Beenden"},
                {"menu.close", "Schliessen"},
                {"menu.copy", "_Kopieren"},
                {"menu.help", "_Hilfe"},
                {"menu.cut", "ausschneiden"},
                {"menu.delete", "Entfernen"}});
        // The ellipsis is dropped on both sides, which puts "Sichern…" with the "Sichern" of A and
        // B and makes that way three applications strong.
        bundle("C",
               {{"SaveAs", "Save\u2026"},
                {"Quit", "Quit"},
                {"Close", "Close"},
                {"Copy", "Copy"},
                {"Help", "Help"}},
               {{"SaveAs", "Sichern\u2026"},
                {"Quit", "Beenden"},
                {"Close", "Zu"},
                {"Copy", "Kopie"},
                {"Help", "Hilfe"}});
        bundle("D", {{"s", "Save"}, {"q", "Quit"}, {"h", "Help"}},
               {{"s", "Speichern"}, {"q", "Beenden"}, {"h", "Hilfe"}});
        // A German string without a source string, and a blank translation, take no part.
        bundle("E", {{"s", "&Save"}, {"q", "Quit"}, {"h", "Help"}, {"blank", "Close"}},
               {{"s", "Speichern"},
                {"q", "Verlassen"},
                {"h", "Hilfe"},
                {"blank", ""},
                {"only.german", "Sichern"}});
    }

    // Both tables get the same file name, so a German string meets its English source through the
    // shared key. The files have to be written before AddDir reads the bundle. A test may call
    // this again after SetUp to add applications to the same registry.
    void bundle(const std::string& name, const Entries& en, const Entries& de) {
        const auto b = fixtures::MakeBundle(mDir.Path(), name + ".app");
        fixtures::AddResource(b, "en.lproj", "Localizable.strings", fixtures::StringsText(en));
        fixtures::AddResource(b, "de.lproj", "Localizable.strings", fixtures::StringsText(de));
        mApps.AddDir(FileItem::FromPath(b.string()));
    }

    // Each item as "wording involved: translation count (apps) | ...".
    Lines report(const ConsistencyReport::Query& query) {
        Lines out;
        for (const ConsistencyReport::Item& item :
             ConsistencyReport::Make(*mApps.Snapshot(), query)) {
            // This counts the applications of the whole item, which need not be the sum over its
            // variants: A translates "Paste" in two ways, giving 1 here and 1 for each way.
            std::string line = item.Wording + " " + std::to_string(item.Apps.size()) + ":";
            for (std::size_t v = 0; v < item.Variants.size(); ++v) {
                const ConsistencyReport::Variant& variant = item.Variants[v];
                std::string apps;
                // Names are joined in the order the report gives them, without sorting, so a
                // change in that order fails the tests.
                for (const std::string& a : variant.Apps)
                    apps += (apps.empty() ? "" : ", ") + a;
                line += (v ? " | " : " ") + variant.Translation + " " +
                        std::to_string(variant.Apps.size()) + " (" + apps + ")";
            }
            out.push_back(line);
        }
        return out;
    }

    // Only the language is set. The first test relies on the default minimum of applications,
    // which has to let "Cut" with two through and keep out "Paste" with one.
    static ConsistencyReport::Query german() {
        ConsistencyReport::Query query;
        query.Lang = "de";
        return query;
    }

    // Declared before the registry and therefore destroyed after it, since members go in reverse
    // order.
    fixtures::TempDir mDir;
    TranslatedApps mApps;
};

// Most applications first, then the most split (the smaller majority), then by wording. "Help"
// (one way everywhere) is absent, and so is "Paste", which only A translates, in two ways.
TEST_F(ConsistencyReportTest, RanksByApplicationsThenBySplit) {
    // Save and Quit both have five applications, but Save's largest way has 3 and Quit's 4, so
    // Save leads. Close comes before Copy likewise, 1 against 2. Cut and Delete tie on both counts
    // and fall to the alphabet.
    EXPECT_EQ(report(german()), (Lines{"Save 5: Sichern 3 (A, B, C) | Speichern 2 (D, E)",
                                       "Quit 5: Beenden 4 (A, B, C, D) | Verlassen 1 (E)",
                                       "Close 3: Schließen 1 (A) | Schliessen 1 (B) | Zu 1 (C)",
                                       "Copy 3: Kopieren 2 (A, B) | Kopie 1 (C)",
                                       "Cut 2: Ausschneiden 1 (A) | ausschneiden 1 (B)",
                                       "Delete 2: Löschen 1 (A) | Entfernen 1 (B)"}));
}

TEST_F(ConsistencyReportTest, FiltersByApplicationsAndTheirNumber) {
    struct Case {
        const char* name;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
        std::size_t minApps;
        Lines expected;
    };
    // An empty shown list admits every application. Entries are patterns matched without regard to
    // case: "a" selects A, and "[DE]" selects D and E. Filtering comes before the comparison, so
    // hiding E leaves Quit with "Beenden" alone and drops it, while D and E agree on "Speichern"
    // and lose Save.
    const std::vector<Case> cases = {
        {"E hidden: Quit agrees",
         {},
         {"E"},
         2,
         {"Save 4: Sichern 3 (A, B, C) | Speichern 1 (D)",
          "Close 3: Schließen 1 (A) | Schliessen 1 (B) | Zu 1 (C)",
          "Copy 3: Kopieren 2 (A, B) | Kopie 1 (C)",
          "Cut 2: Ausschneiden 1 (A) | ausschneiden 1 (B)",
          "Delete 2: Löschen 1 (A) | Entfernen 1 (B)"}},
        {"at least four",
         {},
         {},
         4,
         {"Save 5: Sichern 3 (A, B, C) | Speichern 2 (D, E)",
          "Quit 5: Beenden 4 (A, B, C, D) | Verlassen 1 (E)"}},
        {"A alone, one application enough: it disagrees with itself",
         {"a"},
         {},
         1,
         {"Paste 1: Einfügen 1 (A) | Einsetzen 1 (A)"}},
        {"D and E", {"[DE]"}, {}, 2, {"Quit 2: Beenden 1 (D) | Verlassen 1 (E)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh query for each case keeps one case's filters out of the next.
        ConsistencyReport::Query query = german();
        query.Apps.Shown = c.shown;
        query.Apps.Hidden = c.hidden;
        query.MinApps = c.minApps;
        EXPECT_EQ(report(query), c.expected);
    }
}

// The two named languages differ in kind: every bundle has "en" strings, but that is the language
// the wordings are taken from, while no bundle has "fr".
TEST_F(ConsistencyReportTest, NoReportForTheSearchLanguageOrALanguageNoneHas) {
    for (const char* lang : {"en", "fr", ""}) {
        SCOPED_TRACE(lang);
        ConsistencyReport::Query query;
        query.Lang = lang;
        EXPECT_TRUE(report(query).empty());
    }
}

// The spelling shown for a way is the one most of its strings use.
TEST_F(ConsistencyReportTest, AWayIsShownInItsMostUsedSpelling) {
    // With these three, "_Speichern" is used 3 times against 2 for the plain "Speichern" of D and
    // E, so it becomes the spelling shown. The way itself grows to 5 and moves ahead of "Sichern"
    // with 3.
    bundle("F", {{"s", "Save"}}, {{"s", "_Speichern"}});
    bundle("G", {{"s", "Save"}}, {{"s", "_Speichern"}});
    bundle("H", {{"s", "Save"}}, {{"s", "_Speichern"}});
    ConsistencyReport::Query query = german();
    // Save now occurs in all eight applications and Quit still in five, so this minimum leaves
    // just the one line.
    query.MinApps = 8;
    EXPECT_EQ(report(query), (Lines{"Save 8: _Speichern 5 (D, E, F, G, H) | Sichern 3 (A, B, C)"}));
}

TEST_F(ConsistencyReportTest, AStopAsksForNoMoreWork) {
    // The flag is already set when Make starts, and the same query without it yields six items, so
    // the empty result comes from the stop. Make is called directly because the helper passes no
    // flag.
    const std::atomic<bool> stop = true;
    EXPECT_TRUE(ConsistencyReport::Make(*mApps.Snapshot(), german(), &stop).empty());
}

}  // namespace
}  // namespace verbarium
