#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How alike two source texts are, as a percentage the way translation-memory tools report a fuzzy
// match ("87 %"): 100 for one wording (SourceWording), less the more words must be inserted,
// deleted or changed to turn one into the other.
//
// Both texts are taken as their wordings and cut into tokens: words (runs of letters, digits and
// marks; each Chinese or Japanese ideograph or kana is a word of its own) and punctuation (a run
// of other characters, such as "..." or "?!"). The distance is an edit distance over the tokens,
// in hundredths of a word:
//   - inserting or deleting a word costs 100, a punctuation token 20 (a full stop more or less is
//     a small difference, a word more or less is not);
//   - changing one word into another costs its character-level edit distance (case ignored) over
//     the longer word's length, times 100, at least 10, when at most a third of the letters change
//     ("File" into "Files" costs 20); a word changed more is another word and costs 100 ("file"
//     into "folder", "save" into "sets");
//   - a word that differs only in letter case costs 10 ("Close" into "CLOSE");
//   - one punctuation token into another costs 20; a word into punctuation or back costs 100.
// The score is 100 × (1 − distance / weight), rounded, where the weight is the larger of the two
// texts' token totals (100 a word, 20 a punctuation token), so a word changed in a ten-word
// sentence costs less than in a two-word label. Only one wording scores 100: two texts that
// differ at all (letter case, a spacing of punctuation) score at most 99. Scores are never below 0.
// So that no text takes long to score, only the first 512 tokens of a text are compared, and two
// words so long that their letters make more than 65536 pairs are either equal or changed
// entirely.
//
// For example, against "Save the document as PDF" (500): "Save the document as PDF." scores 96,
// "Save the document" 60, "Save the new document as PDF" 83, "save the document as PDF" 98.
namespace verbarium {

// A text cut into tokens once, to be scored against many others.
class FuzzyText {
  public:
    FuzzyText() = default;
    // The tokens of the wording of text.
    explicit FuzzyText(std::string_view text);
    // The tokens of a wording already made (SourceWording::Of), taken as it is.
    static FuzzyText OfWording(std::string wording);

    // The wording the tokens were taken from.
    const std::string& Wording() const { return mWording; }
    // The token total: 100 a word, 20 a punctuation token.
    std::uint32_t Weight() const { return mWeight; }
    // The number of characters (code points) of the wording.
    std::size_t Length() const { return mLength; }
    bool Empty() const { return mTokens.empty(); }
    // The case-folded words (not the punctuation), in order: what an index of words reads.
    std::vector<std::u32string_view> FoldedWords() const;

  private:
    struct Made {};
    FuzzyText(Made, std::string wording);
    friend int FuzzyScore(const FuzzyText& a, const FuzzyText& b);
    friend std::uint32_t FuzzyDistance(const FuzzyText& a, const FuzzyText& b);
    struct Token {
        // Where the token's characters are in mExact and its case-folded characters in mFolded.
        std::uint32_t exactBegin;
        std::uint32_t exactEnd;
        std::uint32_t foldedBegin;
        std::uint32_t foldedEnd;
        bool word;
    };
    std::uint32_t change(const FuzzyText& other, const Token& a, const Token& b) const;

    std::string mWording;
    std::u32string mExact;
    std::u32string mFolded;
    std::vector<Token> mTokens;
    std::uint32_t mWeight = 0;
    std::size_t mLength = 0;
};

// The edit distance between a and b in hundredths of a word, as described above.
std::uint32_t FuzzyDistance(const FuzzyText& a, const FuzzyText& b);
// The similarity of a and b, 0 to 100.
int FuzzyScore(const FuzzyText& a, const FuzzyText& b);
int FuzzyScore(std::string_view a, std::string_view b);

// The largest and smallest token total a text may have and still score at least minScore against
// a text of weight weight: every token of one text that the other lacks costs at least its own
// weight, so texts much longer or shorter than the query cannot come near it.
struct WeightRange {
    std::uint32_t low;
    std::uint32_t high;
};
WeightRange FuzzyWeightRange(std::uint32_t weight, int minScore);

// Where text differs from other, word by word: the words of text (byte ranges [first, second) of
// text as given) left unpaired when the words of both are lined up in the longest common order,
// two words pairing when they are equal with letter case and mnemonic markers ("_", "&")
// overlooked. Against "Save the document as PDF", "Save the new document as a PDF" differs in
// "new" and "a". Only the first 512 words of each text are lined up; the rest of text differs.
std::vector<std::pair<std::size_t, std::size_t>> FuzzyDifferingWords(std::string_view text,
                                                                     std::string_view other);

}  // namespace verbarium
