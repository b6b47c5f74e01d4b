#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/search/FuzzyScore.h"
#include "catalogue/search/WordingIndex.h"

namespace verbarium {

// A fuzzy match: a wording of a WordingIndex and its score against the text asked for.
struct FuzzyMatch {
    std::uint32_t wording;
    int score;
    friend bool operator==(const FuzzyMatch&, const FuzzyMatch&) = default;
};

// The order of fuzzy matches, best first: by score, then by how far the wording's length (in
// characters) is from the text asked for, then by the wording's bytes. Both the index and the
// scan below give their matches in this order, so that equal answers are equal lists.
struct FuzzyOrder {
    std::size_t queryLength;
    bool operator()(const FuzzyText& a, int scoreA, const FuzzyText& b, int scoreB) const;
};

// The wordings of a WordingIndex most like a text, found without scoring every one. Each word is
// known by its head and its tail, its first and its last three case-folded characters
// ("document", "Documents" and "documented" share a head, "enter" and "center" a tail), and each
// of those lists the wordings having it. A query counts the heads and tails it shares with each
// wording; of the wordings whose token total allows the minimum score (FuzzyWeightRange), those
// with the most in common for their size (the Dice coefficient, 2 × shared / (keys of both), then
// the nearest in token total) are scored exactly with FuzzyScore, at most Candidates() of them. A
// wording that shares no head or tail with the text (every word changed at both ends, or only
// punctuation in common) is not found, and with a low minimum score, where a short text has a
// great many near neighbours, a few may be left out of the candidates; FuzzyScan, which scores
// every wording, is the reference.
//
// Memory: a list per head and tail of the wording numbers, as varint deltas (a byte or two for
// each), eight bytes a distinct head or tail, and four bytes a wording.
//
// Threads: Find and the other const calls write nothing and may run on several threads at once.
class FuzzyIndex {
  public:
    static constexpr int kDefaultMinScore = 70;
    static constexpr std::size_t kDefaultLimit = 20;
    static constexpr std::size_t kDefaultCandidates = 1000;

    explicit FuzzyIndex(std::size_t candidates = kDefaultCandidates) : mCandidates(candidates) {}

    // Lists the word heads and tails of every wording of wordings, which the index keeps.
    void Build(std::shared_ptr<const WordingIndex> wordings);

    // What the index is made of besides its wordings, as a file keeps it.
    struct Stored {
        std::vector<std::uint32_t> Keys;
        std::vector<std::uint32_t> KeyStarts;
        std::vector<std::uint8_t> Postings;
        std::vector<std::uint16_t> Weights;
        std::vector<std::uint16_t> KeyCounts;
    };
    Stored Parts() const { return {mKeys, mKeyStarts, mPostings, mWeights, mKeyCounts}; }
    // Makes the index of wordings from what Build made of them before (Parts), without reading
    // their texts. False, leaving the index as it was, when stored does not fit wordings (another
    // count) or does not hold together (keys out of order, a list that runs past its end or names
    // no wording, wordings not ascending in a list).
    bool Adopt(std::shared_ptr<const WordingIndex> wordings, Stored stored);

    // The wordings scoring at least minScore against text, best first (FuzzyOrder), at most
    // limit of them.
    std::vector<FuzzyMatch> Find(std::string_view text, int minScore = kDefaultMinScore,
                                 std::size_t limit = kDefaultLimit) const;

    const WordingIndex& Wordings() const { return *mWordings; }
    std::size_t Candidates() const { return mCandidates; }
    // The memory of the lists and the wordings' figures (not the WordingIndex's).
    std::size_t MemoryUse() const;

  private:
    std::size_t mCandidates;
    std::shared_ptr<const WordingIndex> mWordings;
    // The keys of the heads and tails in ascending order, and where each one's list starts in
    // mPostings (one more at the end).
    std::vector<std::uint32_t> mKeys;
    std::vector<std::uint32_t> mKeyStarts;
    std::vector<std::uint8_t> mPostings;
    // Per wording: its token total (in units of 20, the weight of a punctuation token) and its
    // number of distinct heads and tails.
    std::vector<std::uint16_t> mWeights;
    std::vector<std::uint16_t> mKeyCounts;
};

// Every wording of a WordingIndex scored against a text: what FuzzyIndex must answer, found the
// plain way. The wordings are cut into tokens once, when the scan is made.
class FuzzyScan {
  public:
    explicit FuzzyScan(std::shared_ptr<const WordingIndex> wordings);
    std::vector<FuzzyMatch> Find(std::string_view text, int minScore = FuzzyIndex::kDefaultMinScore,
                                 std::size_t limit = FuzzyIndex::kDefaultLimit) const;

  private:
    std::shared_ptr<const WordingIndex> mWordings;
    std::vector<FuzzyText> mTexts;
};

}  // namespace verbarium
