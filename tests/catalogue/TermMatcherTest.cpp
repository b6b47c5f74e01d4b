/*
 * Checks how a search term is matched, first on single strings and then over a registry of
 * imported bundles. In the single-string tests a matcher is built from a term and its options, and
 * its Prepare turns a text into the form its Matches expects. The registry tests write a bundle to
 * a temporary folder, import it with AddDir and search it with Find, so the same modes are seen
 * working on keys and values. Bad patterns, runaway patterns and exhausted time limits must
 * surface as a CustomException, not as an empty result.
 */
#include "catalogue/search/TermMatcher.h"

#include <gtest/gtest.h>

#include <chrono>

#include "SearchOptionsOf.h"
#include "catalogue/imports/TranslatedApps.h"
#include "platform/SearchText.h"
#include "support/Exceptions.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"

namespace verbarium {
namespace {

using Match = SearchOptions::Match;

using fixtures::With;

TEST(TermMatcherTest, EachModeAcceptsWhatItShould) {
    struct Case {
        const char* what;
        // With takes the mode, then whether letter case counts, then whether texts are normalised.
        // The row "not normalised" passes false for the third, so the underscore of "Save _As"
        // stays and "Save As" misses it.
        SearchOptions options;
        const char* term;
        const char* text;
        // For whole words, a hit inside a longer word must not end the scan: in "profile file" the
        // first "file" is rejected and the second accepted. A boundary is asked for only where the
        // term itself ends in a word character, so "save…" matches "Save...x" despite the x.
        bool matches;
    } const cases[] = {
        {"contains, case ignored", With(Match::Contains), "SAVE", "Autosave", true},
        {"contains, case counts", With(Match::Contains, true), "SAVE", "Autosave", false},
        {"contains, full folding", With(Match::Contains), "STRASSE", "Straße", true},
        {"whole word", With(Match::WholeWord), "file", "Open File…", true},
        {"whole word not inside a word", With(Match::WholeWord), "file", "profile", false},
        {"whole word, later occurrence", With(Match::WholeWord), "file", "profile file", true},
        {"whole word before an underscore", With(Match::WholeWord), "file", "file_name", false},
        {"whole word, non-ASCII neighbours", With(Match::WholeWord), "datei", "Dateiname", false},
        {"whole word, accented", With(Match::WholeWord), "öffnen", "Datei öffnen", true},
        {"whole word, CJK needle", With(Match::WholeWord), "ファイル", "ファイルを開く", false},
        {"whole word, term ends in punctuation", With(Match::WholeWord), "save…", "Save...x", true},
        {"starts with", With(Match::StartsWith), "open", "Open Recent", true},
        {"starts with, not later", With(Match::StartsWith), "recent", "Open Recent", false},
        {"exact", With(Match::Exact), "open recent", "Open Recent", true},
        {"exact, not a part", With(Match::Exact), "open", "Open Recent", false},
        {"exact, case counts", With(Match::Exact, true), "open recent", "Open Recent", false},
        {"GTK mnemonic", With(Match::Contains), "Save As", "Save _As", true},
        {"Qt mnemonic", With(Match::Exact), "open", "&Open", true},
        {"Qt ampersand kept", With(Match::Exact), "a & b", "A && B", true},
        {"LibreOffice mnemonic", With(Match::Exact), "format", "F~ormat", true},
        {"CJK mnemonic suffix", With(Match::Exact), "ファイル", "ファイル(&F)", true},
        {"ellipsis either way", With(Match::Exact), "save as...", "Save As…", true},
        {"ellipsis the other way", With(Match::Exact), "save as…", "Save As...", true},
        {"typographic quotes", With(Match::Exact), "don't", "Don’t", true},
        {"double quotes", With(Match::Contains), "\"x\"", "“x”", true},
        {"white space runs", With(Match::Exact), "a b", "a \t\n b", true},
        {"non-breaking space", With(Match::Exact), "100 %", "100\xC2\xA0%", true},
        {"not normalised", With(Match::Contains, false, false), "Save As", "Save _As", false},
        {"underscore inside a word is a mnemonic too", With(Match::Contains), "snakecase",
         "snake_case", true},
        {"regex", With(Match::Regex), "\\bfile\\b", "Open File", true},
        {"regex not inside a word", With(Match::Regex), "\\bfile\\b", "profile", false},
        {"regex case counts", With(Match::Regex, true), "^Open", "open", false},
        {"regex Unicode classes", With(Match::Regex), "^\\w+$", "Öffnen", true},
        {"regex on the normalised text", With(Match::Regex), "Save As\\.\\.\\.", "Save _As…", true},
    };
    for (const Case& c : cases) {
        const TermMatcher m(c.term, c.options);
        // The text goes through Prepare of the same matcher, because folding and normalising
        // depend on the options. A raw text would leave "Save As…" and the term "save as..." with
        // different ellipses.
        EXPECT_EQ(m.Matches(m.Prepare(c.text)), c.matches) << c.what;
    }
}

TEST(TermMatcherTest, BadAndHostilePatternsFailWithAMessage) {
    try {
        // The constructor compiles the pattern, so the error comes before any text is seen.
        TermMatcher bad("(unclosed", With(Match::Regex));
        FAIL() << "no error";
    } catch (const CustomException& e) {
        // Positions count from 1: "(unclosed" has 9 characters, and the missing parenthesis is
        // noticed just past them, at 10. Only the start of the message is compared, which leaves
        // the wording after it open.
        EXPECT_EQ(e.Message().rfind("Invalid regular expression at position 10: ", 0), 0u)
            << e.Message();
    }
    // Catastrophic backtracking: stopped by the match limit, quickly.
    const TermMatcher hostile("^(a+)+$", With(Match::Regex));
    // The nested repeats can divide 40 letters in 2^39 ways, and the final "!" makes "$" fail for
    // each of them.
    const std::string text = hostile.Prepare(std::string(40, 'a') + "!");
    const auto start = std::chrono::steady_clock::now();
    // Giving up has to throw: a plain false would pass for "no match".
    EXPECT_THROW(hostile.Matches(text), CustomException);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Modes and scopes over the registry's index: key and value are tested apart, and each entry is
// found once.
TEST(TermMatcherTest, SearchesKeysValuesOrBoth) {
    fixtures::TempDir dir;
    const auto b = fixtures::MakeBundle(dir.Path(), "Editor.app");
    fixtures::AddResource(b, "en.lproj", "Menu.strings",
                          fixtures::StringsText({{"file.open", "Open File"},
                                                 {"profile", "Profile"},
                                                 {"File", "file"},
                                                 {"export", "Save _As…"}}));
    TranslatedApps apps;
    apps.AddDir(FileItem::FromPath(b.string()));
    auto keys = [&](const std::string& term, SearchOptions o) {
        std::vector<std::string> out;
        // Field 2 of a result is its key, so a hit in the value is also reported by key.
        for (const Tuple& t : apps.Find("en", term, o))
            out.push_back(t[2].StringValue());
        return out;
    };
    using Lines = std::vector<std::string>;
    // "export" is the one entry with "file" in neither its key nor its value.
    EXPECT_EQ(keys("file", {}), (Lines{"file.open", "profile", "File"}));
    SearchOptions word = With(Match::WholeWord);
    EXPECT_EQ(keys("file", word), (Lines{"file.open", "File"}));
    word.In = SearchOptions::Scope::ValuesOnly;
    // "file.open" stays in the list through its value, "Open File".
    EXPECT_EQ(keys("file", word), (Lines{"file.open", "File"}));
    SearchOptions exact = With(Match::Exact, true);
    // With case counting, the entry "File" is found by its value "file"; limited to keys, the same
    // search finds nothing.
    EXPECT_EQ(keys("file", exact), Lines{"File"});
    exact.In = SearchOptions::Scope::KeysOnly;
    EXPECT_TRUE(keys("file", exact).empty());
    EXPECT_EQ(keys("save as...", With(Match::Exact)), Lines{"export"});
    EXPECT_EQ(keys("^pro", With(Match::Regex)), Lines{"profile"});
    EXPECT_THROW(apps.Find("en", "(", With(Match::Regex)), CustomException);
}

// The time limit holds for the search as a whole: a pattern that stays under the step limit on
// each string but is slow on all of them stops in time, and so does every other mode.
TEST(TermMatcherTest, OneTimeLimitPerSearch) {
    fixtures::TempDir dir;
    const auto b = fixtures::MakeBundle(dir.Path(), "Editor.app");
    std::vector<std::pair<std::string, std::string>> entries;
    // Each value is 62 characters long, which three groups can divide in up to 43,680 ways. The
    // "x" after "!" defeats the slow pattern's last part every time, so no string lets it finish
    // early.
    for (int i = 0; i < 20000; ++i)
        entries.emplace_back("key" + std::to_string(i), std::string(60, 'a') + "!x");
    fixtures::AddResource(b, "en.lproj", "Many.strings", fixtures::StringsText(entries));
    TranslatedApps apps;
    apps.AddDir(FileItem::FromPath(b.string()));

    struct Case {
        const char* what;
        Match mode;
        const char* term;
        // Zero is a real limit that has already run out, not a way to switch the limit off. It
        // makes the quick modes stop however fast the machine is.
        std::chrono::milliseconds limit;
    } cases[] = {
        {"slow on every string", Match::Regex, "^(.*)(.*)(.*)!(?:b|c)",
         std::chrono::milliseconds(200)},
        {"contains, no time at all", Match::Contains, "a", std::chrono::milliseconds(0)},
        {"whole word, no time at all", Match::WholeWord, "x", std::chrono::milliseconds(0)},
        {"exact, no time at all", Match::Exact, "x", std::chrono::milliseconds(0)},
    };
#if defined(__SANITIZE_THREAD__)
    // The thread checker's memmem marks the whole rest of the text as read on every call, which
    // makes a scan quadratic in that build alone.
    constexpr auto kSlack = std::chrono::seconds(30);
#else
    // Allowance on top of the limit for a slow machine: the regex case has 200 ms + 2 s to give
    // up.
    constexpr auto kSlack = std::chrono::seconds(2);
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchOptions options = With(c.mode);
        // The search's copy of the strings is made beforehand, as the window and the CLI do: the
        // clock measures the search alone, which a slow build (a thread checker's) makes no
        // slower than the limit allows.
        apps.PrepareSearch("en", options);
        options.TimeLimit = c.limit;
        const auto start = std::chrono::steady_clock::now();
        try {
            apps.Find("en", c.term, options);
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining modes still run.
            ADD_FAILURE() << "not stopped";
        } catch (const CustomException& e) {
            // An exceeded step limit throws the same exception type, so the text has to show that
            // it was the clock that ended the search.
            EXPECT_NE(e.Message().find("stopped after its time limit of"), std::string::npos)
                << e.Message();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.limit + kSlack);
    }
    // The default leaves an ordinary search alone.
    EXPECT_EQ(apps.Find("en", "!X", With(Match::Contains)).size(), entries.size());
}

}  // namespace
}  // namespace verbarium
