/*
 * Checks that the spans MatchRanges returns lie on the characters of the text as it was written,
 * even where matching works on a folded or normalised form of it. Each case builds a TermMatcher
 * from a term and its options and passes the matcher and the text to MatchRanges. The helper
 * marked() then puts the spans in brackets, so that a whole result can be compared as one string.
 */
#include "catalogue/search/MatchRanges.h"

#include <gtest/gtest.h>

#include <string>

#include "SearchOptionsOf.h"

namespace verbarium {
namespace {

using Match = SearchOptions::Match;

using fixtures::With;

// text with each marked stretch in brackets, which shows at a glance what a reader would see.
std::string marked(std::string_view text, const std::vector<TextSpan>& spans) {
    // Needs the spans in ascending order and without overlap. If one began before the end of the
    // last, the unsigned s.Start - at would wrap and copy the whole rest of the text. Start and
    // Length count bytes: in "Grüße" the ß is Start 4, Length 2, as ü takes two bytes, which gives
    // "Grü[ß]e".
    std::string out;
    std::size_t at = 0;
    for (const TextSpan& s : spans) {
        out.append(text.substr(at, s.Start - at));
        out += '[';
        out.append(text.substr(s.Start, s.Length));
        out += ']';
        at = s.Start + s.Length;
    }
    // Adds what follows the last span. Without any span this is the whole text, which is why an
    // expected string equal to the text means that nothing matched.
    out.append(text.substr(at));
    return out;
}

TEST(MatchRangesTest, MarksTheOriginalCharactersOfEachMatch) {
    struct Case {
        const char* what;
        // The second argument of With makes letter case count, and a false third one turns
        // normalising off. Left out, case is ignored and the text is normalised.
        SearchOptions options;
        const char* term;
        const char* text;
        const char* expected;
    } const cases[] = {
        {"full case folding", With(Match::Contains), "schliessen", "Fenster schließen",
         "Fenster [schließen]"},
        {"part of a folded character marks all of it", With(Match::Contains), "SS", "Grüße",
         "Grü[ß]e"},
        {"letters after a folded one keep their place", With(Match::Contains), "e", "Grüße Ende",
         "Grüß[e] [E]nd[e]"},
        {"mnemonic and ellipsis", With(Match::Contains), "save as", "Save &As\u2026",
         "[Save &As]\u2026"},
        {"ellipsis written as dots", With(Match::Contains), "save as...", "Save &As\u2026 now",
         "[Save &As\u2026] now"},
        {"one dot of an ellipsis", With(Match::Contains), ".", "Wait\u2026", "Wait[\u2026]"},
        {"typographic quotes in the text", With(Match::Contains), "\"quoted\"",
         "a \u201Cquoted\u201D word", "a [\u201Cquoted\u201D] word"},
        {"typographic quotes in the term", With(Match::Contains), "\u201Cquoted\u201D",
         "a \"quoted\" word", "a [\"quoted\"] word"},
        {"a run of white space", With(Match::Contains), "don't go", "Don\u2019t \t\u00A0 go\n",
         "[Don\u2019t \t\u00A0 go]\n"},
        {"a doubled ampersand is one", With(Match::Contains), "a & b", "A && B", "[A && B]"},
        {"a menu's access key is left out", With(Match::Contains), "\u30D5\u30A1\u30A4\u30EB",
         "\u30D5\u30A1\u30A4\u30EB(&F)", "[\u30D5\u30A1\u30A4\u30EB](&F)"},
        {"decomposed accent", With(Match::Contains), "caf\u00E9", "Un cafe\u0301 noir",
         "Un [cafe\u0301] noir"},
        {"every occurrence", With(Match::Contains), "open", "Reopen OPEN", "Re[open] [OPEN]"},
        {"case counts", With(Match::Contains, true), "Open", "open Open", "open [Open]"},
        {"case counts, no folding of ß", With(Match::Contains, true), "STRASSE", "STRAßE",
         "STRAßE"},
        {"not normalised", With(Match::Contains, false, false), "save as", "Save &As", "Save &As"},
        {"not normalised, as written", With(Match::Contains, false, false), "&as", "Save &As",
         "Save [&As]"},
        {"whole word", With(Match::WholeWord), "file", "Profile file, pro&file",
         "Profile [file], pro&file"},
        {"whole word across a mnemonic", With(Match::WholeWord), "save as", "&Save As",
         "[&Save As]"},
        {"starts with", With(Match::StartsWith), "save", "Save save", "[Save] save"},
        {"exact", With(Match::Exact), "open", "&Open", "[&Open]"},
        {"exact, more text", With(Match::Exact), "open", "Open it", "Open it"},
        {"regex on the normalised text", With(Match::Regex), "\\bfi\\w+", "a &file, Fine",
         "a [&file], [Fine]"},
        {"regex over an ellipsis", With(Match::Regex), "as\\.{3}$", "Save As\u2026",
         "Save [As\u2026]"},
        {"regex, case counts", With(Match::Regex, true), "fine", "Fine", "Fine"},
        {"regex that matches nothing but empty strings", With(Match::Regex), "x*", "abc", "abc"},
        {"no match", With(Match::Contains), "quit", "Close", "Close"},
    };
    // A regex that can match the empty string, such as "x*" on "abc", must give no span at all; an
    // empty span would show up as "[]". A failed case does not stop the ones after it.
    for (const Case& c : cases) {
        const TermMatcher matcher(c.term, c.options);
        EXPECT_EQ(marked(c.text, MatchRanges(matcher, c.text)), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace verbarium
