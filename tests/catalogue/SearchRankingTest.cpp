/*
 * Checks ranking in two stages: first how closely one prepared text fits a term, then the order of
 * whole result lists. The first test pairs a matcher with single texts. The second imports two
 * small bundles, searches them through the catalogue and again through a search index built by
 * hand, and expects the same ranked lines from both. In both stages the matcher that ranks is
 * built from the same term and options as the search.
 */
#include "catalogue/search/SearchRanking.h"

#include <gtest/gtest.h>

#include "SearchOptionsOf.h"
#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/search/SearchIndex.h"
#include "catalogue/search/TermMatcher.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

using Match = SearchOptions::Match;
using fixtures::With;

// The best occurrence decides, not the first: "Reopen or open" holds the term inside "Reopen" and
// later on its own, and counts as Word.
TEST(SearchRankingTest, TheRelevanceOfOneText) {
    struct Case {
        const char* term;
        SearchOptions options;
        const char* text;
        Relevance expected;
    };
    // With normalising on, an ellipsis and three dots are one text, but the dots still count as
    // text: "open recent" against "Open Recent…" is Start, and needs its own "..." to be Whole.
    const Case cases[] = {
        {"open", {}, "Open", Relevance::Whole},
        {"open", {}, "_Open", Relevance::Whole},  // mnemonics overlooked, as the search does
        {"open", {}, "Open Recent", Relevance::Start},
        {"open", {}, "Opening", Relevance::Start},
        {"open", {}, "Reopen", Relevance::Anywhere},
        {"open", {}, "File to open", Relevance::Word},
        {"open", {}, "Reopen or open", Relevance::Word},
        {"open", {}, "Close", Relevance::None},
        {"open", With(Match::Contains, true), "Open", Relevance::None},
        {"open recent", {}, "Open  Recent", Relevance::Whole},
        {"open recent...", {}, "Open Recent\u2026", Relevance::Whole},
        {"open recent", {}, "Open Recent\u2026", Relevance::Start},
        {"open recent...", With(Match::Contains, false, false), "Open Recent\u2026",
         Relevance::None},
        {"^o.en", With(Match::Regex), "Open", Relevance::Whole},
        {"o.en", With(Match::Regex), "Open file", Relevance::Start},
        {"o.en", With(Match::Regex), "Re-open", Relevance::Word},
        {"o.en", With(Match::Regex), "Reopen", Relevance::Anywhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " in " + c.text);
        const TermMatcher matcher(c.term, c.options);
        // The text must go through the same matcher's Prepare first, so that it is compared in the
        // form the term has.
        EXPECT_EQ(SearchRanking::Of(matcher, matcher.Prepare(c.text)), c.expected);
    }
}

// Results come whole text first, then those starting with the term, then those holding it as a
// word, then anywhere; shorter texts first within each, then the application, then the order
// found.
TEST(SearchRankingTest, ResultsByRelevanceThenLengthThenApplication) {
    fixtures::TempDir dir;
    TranslatedApps apps;
    // Writes one English table into a new bundle and imports it at once, so the order of the calls
    // is the order of the catalogues.
    auto bundle = [&](const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& en) {
        const auto b = fixtures::MakeBundle(dir.Path(), name + ".app");
        fixtures::AddResource(b, "en.lproj", "Localizable.strings", fixtures::StringsText(en));
        apps.AddDir(FileItem::FromPath(b.string()));
    };
    // Zeta is imported before Alpha, so a result that puts Alpha first at equal relevance and
    // length comes from the ranking and not from the order found.
    bundle("Zeta", {{"k1", "Reopen the file"},
                    {"k2", "File to open"},
                    {"k3", "Open Recent"},
                    {"k4", "Open"},
                    {"k5", "Opens"}});
    bundle("Alpha", {{"k6", "Open the file you used last"},
                     {"k7", "Reopen"},
                     {"k8", "_Open"},
                     {"open", "Start"},
                     {"k9", "Open Recent"}});
    struct Case {
        const char* term;
        SearchOptions options;
        std::vector<std::string> expected;  // application: value
    };
    // "Zeta: Open" follows Alpha's "_Open" and "Start" although its value is a character shorter,
    // so the length of the value as shown does not decide here.
    const Case cases[] = {
        {"open",
         {},
         {// the whole text: the key "open" is Start's whole text; Alpha before Zeta at one length
          "Alpha: _Open", "Alpha: Start", "Zeta: Open",
          // starting with it, shorter first
          "Zeta: Opens", "Alpha: Open Recent", "Zeta: Open Recent",
          "Alpha: Open the file you used last",
          // as a word
          "Zeta: File to open",
          // anywhere
          "Alpha: Reopen", "Zeta: Reopen the file"}},
        {"open",
         With(Match::WholeWord),
         {"Alpha: _Open", "Alpha: Start", "Zeta: Open", "Alpha: Open Recent", "Zeta: Open Recent",
          "Alpha: Open the file you used last", "Zeta: File to open"}},
        {"open", With(Match::Exact), {"Alpha: _Open", "Alpha: Start", "Zeta: Open"}},
    };
    auto shown = [](const FoundStrings& found) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < found.Count(); ++i)
            lines.push_back(found.App(i).StringRef() + ": " + std::string(found.Text(i)));
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const TermMatcher matcher(c.term, c.options);
        // The search returns its results unranked; Rank then reorders them in place.
        FoundStrings found = apps.FindFound("en", c.term, c.options);
        SearchRanking::Rank(found, matcher);
        EXPECT_EQ(shown(found), c.expected);
        // Ranked from the prepared copy the search read: the same order.
        SearchIndex copy(matcher.Folds(), matcher.Normalises());
        // The copy is built with the matcher's own folding and normalising, and must be prepared
        // from the snapshot's English sources before Find can read it.
        copy.Prepare(apps.Snapshot()->SearchSources("en"));
        FoundStrings fromCopy;
        copy.Find(matcher, fromCopy);
        SearchRanking::Rank(fromCopy, matcher, &copy);
        EXPECT_EQ(shown(fromCopy), c.expected);
    }
}

}  // namespace
}  // namespace verbarium
