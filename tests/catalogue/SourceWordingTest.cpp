/*
 * Checks how source texts are reduced to a common wording, so that texts differing in mnemonics,
 * spacing or a final ellipsis compare as one. The tests cover the reduction itself, the comparison
 * built on it, and the separate question whether a text ends in an ellipsis.
 */
#include "catalogue/search/SourceWording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verbarium {
namespace {

struct WordingCase {
    std::string text;
    std::string wording;
};

TEST(SourceWordingTest, TextsOfOneWording) {
    // Blanks on either side of a final ellipsis go with it, and a mnemonic in brackets goes whole,
    // brackets included. A doubled ampersand is a literal one and leaves a single "&".
    const std::vector<WordingCase> cases = {
        // The mnemonics, the ellipsis and the spacing of toolkits and files: one wording.
        {"Open Recent", "Open Recent"},
        {"Open _Recent", "Open Recent"},
        {"Open &Recent", "Open Recent"},
        {"Open Recent\u2026", "Open Recent"},
        {"Open Recent...", "Open Recent"},
        {"Open  Recent", "Open Recent"},
        {"Open\tRecent\n", "Open Recent"},
        {" Open Recent ", "Open Recent"},
        {"Open Recent \u2026", "Open Recent"},
        {"Open Recent... ", "Open Recent"},
        // Letter case counts.
        {"OPEN RECENT", "OPEN RECENT"},
        {"_Close", "Close"},
        {"&Close", "Close"},
        {"CLOSE", "CLOSE"},
        {"\u30D5\u30A1\u30A4\u30EB(&F)", "\u30D5\u30A1\u30A4\u30EB"},
        {"Save \u201Cdraft\u201D", "Save \"draft\""},
        {"Rock && Roll", "Rock & Roll"},
        // Only an ellipsis at the end goes; one that is all there is, or dots beyond three, stay.
        {"Loading\u2026 please wait", "Loading... please wait"},
        {"\u2026", "..."},
        {"...", "..."},
        {"Wait....", "Wait...."},
        {"", ""},
        {" \t ", ""},
    };
    for (const WordingCase& c : cases)
        EXPECT_EQ(SourceWording::Of(c.text), c.wording) << "\"" << c.text << "\"";

    // Two texts are the same when their wordings are equal, so letter case still separates them.
    EXPECT_TRUE(SourceWording::Same("Open Recent\u2026", "Open _Recent"));
    EXPECT_FALSE(SourceWording::Same("Open Recent", "OPEN RECENT"));
}

// A blank after the dots does not hide them, but an ellipsis that is the whole text does not count
// as trailing, just as the wording keeps it.
TEST(SourceWordingTest, TrailingEllipsisIsReported) {
    EXPECT_TRUE(SourceWording::HasTrailingEllipsis("Open Recent\u2026"));
    EXPECT_TRUE(SourceWording::HasTrailingEllipsis("Open &Recent... "));
    EXPECT_FALSE(SourceWording::HasTrailingEllipsis("Open Recent"));
    EXPECT_FALSE(SourceWording::HasTrailingEllipsis("..."));
    EXPECT_FALSE(SourceWording::HasTrailingEllipsis("Loading\u2026 please wait"));
}

}  // namespace
}  // namespace verbarium
