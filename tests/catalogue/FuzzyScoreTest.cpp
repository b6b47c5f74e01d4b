/*
 * Tests how alike two interface texts are rated, from 0 to 100, and what is built on that rating.
 * A FuzzyText holds a prepared wording with its weight, from which a range of weights is derived
 * that lets a search skip texts unable to reach a minimum score. FuzzyOrder then sorts the
 * results, and FuzzyDifferingWords picks out the words to mark in them. The range and the score
 * must agree: a range too narrow would silently lose matches.
 */
#include "catalogue/search/FuzzyScore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "catalogue/search/FuzzyIndex.h"

namespace verbarium {
namespace {

struct ScoreCase {
    std::string what;
    std::string a;
    std::string b;
    int score;
};

TEST(FuzzyScoreTest, KnownDistances) {
    const std::string pdf = "Save the document as PDF";
    // For whole words the score is the shared words over those of the longer text, rounded down:
    // one word inserted into five leaves 5 of 6, which is 83, and two leave 5 of 7, which is 71.
    // Smaller differences cost less: an added full stop takes 4 points, and a change of case takes
    // 10 from a one-word label but 1 from a long sentence. Ideographs count one by one, so the
    // last pair also shares 5 of 7.
    const std::vector<ScoreCase> cases = {
        {"identical", pdf, pdf, 100},
        {"one wording (mnemonic, ellipsis)", "_Save the document as PDF\u2026", pdf, 100},
        {"one word inserted", "Save the new document as PDF", pdf, 83},
        {"one word deleted", "Save the document PDF", pdf, 80},
        {"one word changed", "Save the document as HTML", pdf, 80},
        {"one letter of a word changed", "Save the documents as PDF", pdf, 98},
        {"two words inserted", "Save the document as PDF or HTML", pdf, 71},
        {"full stop added", "Save the document as PDF.", pdf, 96},
        {"punctuation changed", "Save the document as PDF!", "Save the document as PDF?", 96},
        {"punctuation spaced", "Hello , world", "Hello, world", 99},
        {"case of one word", "save the document as PDF", pdf, 98},
        {"case of a one-word label", "CLOSE", "Close", 90},
        {"case of a long sentence", "Save the document as a PDF file in the folder you choose",
         "save the document as a PDF file in the folder you choose", 99},
        {"a word of a two-word label changed", "Open File", "Open Folder", 50},
        {"a word changed in most of its letters", "Save the current file", "Sets the current file",
         75},
        {"nothing in common", "Quit", "Help Menu", 0},
        {"empty against a word", "", "Open", 0},
        {"ideographs as words", "\u30D5\u30A1\u30A4\u30EB\u3092\u958B\u304F",
         "\u30D5\u30A1\u30A4\u30EB\u3092\u4FDD\u5B58", 71},
    };
    for (const ScoreCase& c : cases) {
        EXPECT_EQ(FuzzyScore(c.a, c.b), c.score) << c.what;
        // The score must not depend on which text is asked for and which is found.
        EXPECT_EQ(FuzzyScore(c.b, c.a), c.score) << c.what << " (the other way)";
    }
}

// A blob of data or a text of thousands of words is scored in about the time of a sentence, and
// still scores 100 only against its own wording.
TEST(FuzzyScoreTest, HugeTextsAreScoredQuickly) {
    const std::string blob(300000, 'a');
    EXPECT_EQ(FuzzyScore(blob, blob), 100);
    // One byte more after 300000 equal ones must still keep the score below 100.
    EXPECT_LT(FuzzyScore(blob, blob + "b"), 100);
    std::string words;
    for (int i = 0; i < 40000; ++i)
        words += "word" + std::to_string(i % 97) + " ";
    EXPECT_EQ(FuzzyScore(words, words), 100);
    // One word added to 40000 leaves more than 99.99 percent in common, which must not be rounded
    // up to 100.
    EXPECT_EQ(FuzzyScore(words, words + "more"), 99);
    EXPECT_LT(FuzzyScore("Open", words), 70);
}

// The index leaves out wordings whose token total cannot reach the minimum score: that must
// never leave out one that does.
TEST(FuzzyScoreTest, WeightRangeHoldsEveryTextThatReachesTheScore) {
    const std::vector<std::string> words = {
        "Save",   "save", "the", "document", "documents", "as", "PDF", "file",   "Files", "open",
        "recent", ".",    ",",   "?",        "...",       "a",  "new", "folder", "CLOSE", "close"};
    // The fixed seed makes the same sentences on each run, so a failure can be repeated.
    std::mt19937 random(7);
    auto sentence = [&] {
        std::string s;
        // Gives one to eight words. The list holds near pairs such as "Save" and "save" so that
        // high scores occur between different texts.
        const std::size_t n = 1 + random() % 8;
        for (std::size_t i = 0; i < n; ++i)
            s += (i ? " " : "") + words[random() % words.size()];
        return s;
    };
    std::vector<FuzzyText> texts;
    for (int i = 0; i < 400; ++i)
        texts.emplace_back(sentence());
    for (const int minScore : {1, 50, 70, 85, 99, 100}) {
        for (const FuzzyText& a : texts) {
            // The range is worked out from one text's weight and the minimum score alone, before
            // the other text is known. Both ends belong to it.
            const WeightRange range = FuzzyWeightRange(a.Weight(), minScore);
            for (const FuzzyText& b : texts) {
                // Only pairs that reach the score are checked. A weaker pair may lie within the
                // range, which costs time but loses no result.
                if (FuzzyScore(a, b) >= minScore) {
                    ASSERT_GE(b.Weight(), range.low) << a.Wording() << " / " << b.Wording();
                    ASSERT_LE(b.Weight(), range.high) << a.Wording() << " / " << b.Wording();
                }
            }
        }
    }
}

TEST(FuzzyScoreTest, TiesAreOrderedByLengthThenText) {
    // The order is given the length of the text asked for, 13 bytes here.
    const FuzzyOrder order{std::string("Save the file").size()};
    struct Entry {
        FuzzyText text;
        int score;
    };
    std::vector<Entry> entries = {
        {FuzzyText("Save the files"), 93}, {FuzzyText("Save the Files"), 93},
        {FuzzyText("Save the filed"), 93}, {FuzzyText("Save all the files"), 93},
        {FuzzyText("Save the file"), 100}, {FuzzyText("Save a file"), 80},
        {FuzzyText("Save this file"), 80},
    };
    // The higher score comes first, then the length nearer to 13, then byte order. At 80, "Save
    // this file" (14) goes before "Save a file" (11). At 93, three texts of 14 bytes go before one
    // of 18, and among them "Files" leads because capitals sort before small letters.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return order(a.text, a.score, b.text, b.score);
    });
    std::vector<std::string> got;
    for (const Entry& e : entries)
        got.push_back(e.text.Wording());
    EXPECT_EQ(got, (std::vector<std::string>{"Save the file", "Save the Files", "Save the filed",
                                             "Save the files", "Save all the files",
                                             "Save this file", "Save a file"}));
}

// The words a similar wording does not share with the text asked for, as a list marks them.
TEST(FuzzyScoreTest, DifferingWordsAreThoseLeftUnpaired) {
    struct Case {
        const char* text;
        const char* other;
        std::vector<std::string> expected;
    };
    // Words are paired one for one: the single "öffnen" of the other text uses up the first
    // "Öffnen", so the second is reported as differing.
    const Case cases[] = {
        {"Save the new document as a PDF", "Save the document as PDF", {"new", "a"}},
        {"Save the document", "Save the document as PDF", {}},
        {"Save the document as PDF.", "Save the document as PDF", {}},  // punctuation is no word
        {"SAVE the _Document", "Save the document", {}},  // case and mnemonics overlooked
        {"Open Rec_ent Files", "Open Recent", {"Files"}},
        {"Close the window", "Open the file", {"Close", "window"}},
        {"Öffnen und öffnen", "öffnen", {"und", "öffnen"}},
        {"", "Open", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        const std::string_view text = c.text;
        // Each pair is a begin and an end offset in bytes, the end not included, counted in the
        // text as written.
        for (const auto& [begin, end] : FuzzyDifferingWords(text, c.other))
            got.emplace_back(text.substr(begin, end - begin));
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
}  // namespace verbarium
