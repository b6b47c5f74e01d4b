/*
 * Turns wordings into inverted lists of hashed word heads and tails, then answers a fuzzy query in
 * two stages: a cheap count of shared keys picks candidates, and FuzzyScore decides among them.
 * Build and Adopt both end by filling the same arrays, from texts or from stored parts, and one of
 * them must have succeeded before Find returns anything. keysOf serves both Build and Find, so a
 * query meets the lists only while both hash alike; parts stored under another hash would no
 * longer match. The plain scan shares the ordering and cutting step, which makes its lists
 * comparable with the index's.
 */
#include "catalogue/search/FuzzyIndex.h"

#include <algorithm>
#include <limits>

#include "catalogue/search/Varint.h"

namespace verbarium {

namespace {

// How many leading (and trailing) characters of a word stand for it: "document", "documents" and
// "Documents" are listed together, and so are most words that differ in an ending (or a start).
constexpr std::size_t kHead = 3;
// Token totals are multiples of the weight of a punctuation token, and kept in those units.
constexpr std::uint32_t kWeightUnit = 20;

// The distinct heads and tails of a text's words (their first and last kHead case-folded
// characters; a shorter word is its own head and has no tail), as 32-bit keys in ascending order.
std::vector<std::uint32_t> keysOf(const FuzzyText& text) {
    std::vector<std::uint32_t> heads;
    auto add = [&](std::u32string_view part, std::uint64_t kind) {
        // Seeding with the length and kind keeps a head apart from a tail of the same letters:
        // "ent" as a head starts from 3, as a tail from 0x103. Two parts that still collide in 32
        // bits merely share a list, which can shift the choice of candidates but not a score.
        std::uint64_t h = part.size() + kind;
        for (const char32_t c : part)
            h = (h ^ c) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        heads.push_back(static_cast<std::uint32_t>(h ^ (h >> 32)));
    };
    for (const std::u32string_view word : text.FoldedWords()) {
        add(word.substr(0, kHead), 0);
        // A four-letter word gives two overlapping parts, "form" giving "for" and "orm", while
        // "for" gives its head alone.
        if (word.size() > kHead)
            add(word.substr(word.size() - kHead), 0x100);
    }
    // Duplicates must go: a repeated key would list a wording twice in one list and count twice in
    // a query.
    std::sort(heads.begin(), heads.end());
    heads.erase(std::unique(heads.begin(), heads.end()), heads.end());
    return heads;
}

// A scored wording on its way to the answer.
struct Scored {
    // The text travels with its score because FuzzyOrder needs its length and its bytes to settle
    // ties.
    FuzzyText text;
    std::uint32_t wording;
    int score;
};

// Puts the scored wordings in FuzzyOrder and keeps the first limit.
std::vector<FuzzyMatch> best(std::vector<Scored>& scored, std::size_t queryLength,
                             std::size_t limit) {
    const FuzzyOrder order{queryLength};
    auto before = [&](const Scored& a, const Scored& b) {
        return order(a.text, a.score, b.text, b.score);
    };
    // Only the first limit places need sorting when more wordings passed; the rest are dropped
    // unsorted.
    if (scored.size() > limit) {
        std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(limit),
                          scored.end(), before);
        scored.resize(limit);
    } else {
        std::sort(scored.begin(), scored.end(), before);
    }
    std::vector<FuzzyMatch> matches;
    matches.reserve(scored.size());
    for (const Scored& s : scored)
        matches.push_back({s.wording, s.score});
    return matches;
}

}  // namespace

bool FuzzyOrder::operator()(const FuzzyText& a, int scoreA, const FuzzyText& b, int scoreB) const {
    if (scoreA != scoreB)
        return scoreA > scoreB;
    // The lengths are unsigned, so the smaller is taken from the larger. For a query of 10
    // characters, lengths 8 and 13 have gaps 2 and 3, and the 8 comes first.
    const auto gap = [this](const FuzzyText& t) {
        return t.Length() > queryLength ? t.Length() - queryLength : queryLength - t.Length();
    };
    const std::size_t gapA = gap(a);
    const std::size_t gapB = gap(b);
    if (gapA != gapB)
        return gapA < gapB;
    return a.Wording() < b.Wording();
}

void FuzzyIndex::Build(std::shared_ptr<const WordingIndex> wordings) {
    const std::size_t count = wordings->Count();
    std::vector<std::uint16_t> weights(count);
    std::vector<std::uint16_t> keyCounts(count);
    // (head or tail, wording) pairs, sorted into the lists.
    std::vector<std::uint64_t> pairs;
    for (std::size_t w = 0; w < count; ++w) {
        const FuzzyText text = FuzzyText::OfWording(wordings->Wording(w));
        const std::vector<std::uint32_t> keys = keysOf(text);
        // Totals and key counts are held in 16 bits, so larger ones stop at 65535 instead of
        // wrapping to a small figure.
        weights[w] = static_cast<std::uint16_t>(std::min<std::uint32_t>(
            text.Weight() / kWeightUnit, std::numeric_limits<std::uint16_t>::max()));
        keyCounts[w] = static_cast<std::uint16_t>(
            std::min<std::size_t>(keys.size(), std::numeric_limits<std::uint16_t>::max()));
        for (std::uint32_t g : keys)
            pairs.push_back(static_cast<std::uint64_t>(g) << 32 | w);
    }
    // With the key in the high half and the wording in the low half, one sort groups each key's
    // wordings together and puts them in ascending order, as the deltas below require.
    std::sort(pairs.begin(), pairs.end());
    mKeys.clear();
    mKeyStarts.clear();
    mPostings.clear();
    mPostings.reserve(pairs.size() + pairs.size() / 2);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto key = static_cast<std::uint32_t>(pairs[i] >> 32);
        const auto w = static_cast<std::uint32_t>(pairs[i]);
        // A new key opens a list whose first number is written whole; later ones are differences.
        // Wordings 5, 9 and 300 are stored as 5, 4 and 291.
        if (mKeys.empty() || mKeys.back() != key) {
            mKeys.push_back(key);
            mKeyStarts.push_back(static_cast<std::uint32_t>(mPostings.size()));
            previous = 0;
            Varint::Append(mPostings, w);
        } else {
            Varint::Append(mPostings, w - previous);
        }
        previous = w;
    }
    // The closing entry gives the last list its end, so list i always runs from mKeyStarts[i] to
    // mKeyStarts[i + 1]. An index without keys still holds this single 0.
    mKeyStarts.push_back(static_cast<std::uint32_t>(mPostings.size()));
    mKeys.shrink_to_fit();
    mKeyStarts.shrink_to_fit();
    mPostings.shrink_to_fit();
    mWeights = std::move(weights);
    mKeyCounts = std::move(keyCounts);
    mWordings = std::move(wordings);
}

bool FuzzyIndex::Adopt(std::shared_ptr<const WordingIndex> wordings, Stored stored) {
    const std::size_t count = wordings->Count();
    // The size test comes before front() and back(), since it proves that KeyStarts has at least
    // one element.
    if (stored.Weights.size() != count || stored.KeyCounts.size() != count ||
        stored.KeyStarts.size() != stored.Keys.size() + 1 || stored.KeyStarts.front() != 0 ||
        stored.KeyStarts.back() != stored.Postings.size())
        return false;
    for (std::size_t i = 0; i < stored.Keys.size(); ++i) {
        // The bound on each list's end is tested here, before any pointer is made from it, because
        // the starts after this one are not yet known to ascend.
        if ((i > 0 && stored.Keys[i] <= stored.Keys[i - 1]) ||
            stored.KeyStarts[i + 1] <= stored.KeyStarts[i] ||
            stored.KeyStarts[i + 1] > stored.Postings.size())
            return false;
        // Each list's varints end inside it, and its wordings ascend within the count.
        const std::uint8_t* p = stored.Postings.data() + stored.KeyStarts[i];
        const std::uint8_t* const end = stored.Postings.data() + stored.KeyStarts[i + 1];
        std::uint64_t w = 0;
        bool first = true;
        while (p < end) {
            std::uint64_t delta = 0;
            int shift = 0;
            // Seven bits are taken per byte, lowest first: 0xA3 0x02 gives 35 + (2 << 7) = 291. At
            // most four bytes may continue, so a number has five bytes at most.
            while (p < end && (*p & 0x80) && shift < 28) {
                delta |= static_cast<std::uint64_t>(*p++ & 0x7F) << shift;
                shift += 7;
            }
            if (p == end || (*p & 0x80))
                return false;
            delta |= static_cast<std::uint64_t>(*p++) << shift;
            // Only the first number may be 0, meaning wording 0; a later 0 would repeat a wording.
            if (!first && delta == 0)
                return false;
            w = first ? delta : w + delta;
            first = false;
            // Find uses these numbers as positions in its counters without testing them, so the
            // range has to be established here.
            if (w >= count)
                return false;
        }
    }
    // Members change only from here on, after the last check that can refuse.
    mKeys = std::move(stored.Keys);
    mKeyStarts = std::move(stored.KeyStarts);
    mPostings = std::move(stored.Postings);
    mWeights = std::move(stored.Weights);
    mKeyCounts = std::move(stored.KeyCounts);
    mWordings = std::move(wordings);
    return true;
}

std::vector<FuzzyMatch> FuzzyIndex::Find(std::string_view text, int minScore,
                                         std::size_t limit) const {
    if (!mWordings || limit == 0)
        return {};
    const FuzzyText query(text);
    if (query.Empty())
        return {};
    std::vector<std::uint32_t> keys = keysOf(query);
    // Counts of shared keys fit 16 bits: a query of more distinct keys than that is cut.
    if (keys.size() > std::numeric_limits<std::uint16_t>::max())
        keys.resize(std::numeric_limits<std::uint16_t>::max());

    // One counter per wording, local to the call, so that concurrent searches share nothing that
    // is written; touched spares the later steps a pass over the wordings with no shared key.
    std::vector<std::uint16_t> shared(mWeights.size(), 0);
    std::vector<std::uint32_t> touched;
    for (std::uint32_t g : keys) {
        const auto at = std::lower_bound(mKeys.begin(), mKeys.end(), g);
        if (at == mKeys.end() || *at != g)
            continue;
        const auto i = static_cast<std::size_t>(at - mKeys.begin());
        const std::uint8_t* p = mPostings.data() + mKeyStarts[i];
        const std::uint8_t* const end = mPostings.data() + mKeyStarts[i + 1];
        std::uint32_t w = 0;
        bool first = true;
        while (p < end) {
            const std::uint32_t delta = Varint::Get(p);
            w = first ? delta : w + delta;
            first = false;
            // The old count is 0 only at the first hit, so each wording enters touched once.
            if (shared[w]++ == 0)
                touched.push_back(w);
        }
    }

    // The candidates: those whose token total allows the score, the most alike first, and of
    // those alike, the nearest in token total.
    const WeightRange range = FuzzyWeightRange(query.Weight(), minScore);
    struct Candidate {
        std::uint32_t likeness;  // Dice coefficient, scaled
        std::uint32_t gap;       // of token totals, in units
        std::uint32_t wording;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(touched.size());
    const auto queryKeys = static_cast<std::uint64_t>(keys.size());
    const std::uint32_t queryUnits = query.Weight() / kWeightUnit;
    for (std::uint32_t w : touched) {
        const std::uint32_t units = mWeights[w];
        if (units * kWeightUnit < range.low || units * kWeightUnit > range.high)
            continue;
        // With 4 query keys, 6 wording keys and 3 shared, this is 2097152 * 3 / 10 = 629145, or
        // 0.6 of 1 << 20. The product needs 64 bits from 2048 shared keys on. The divisor is never
        // 0, as a touched wording implies at least one query key.
        const std::uint64_t likeness =
            (std::uint64_t{2} << 20) * shared[w] / (queryKeys + mKeyCounts[w]);
        candidates.push_back({static_cast<std::uint32_t>(likeness),
                              units > queryUnits ? units - queryUnits : queryUnits - units, w});
    }
    auto more = [](const Candidate& a, const Candidate& b) {
        if (a.likeness != b.likeness)
            return a.likeness > b.likeness;
        // Ending on the wording number leaves no ties, so the cut below keeps the same set
        // whatever order the candidates came in.
        return a.gap != b.gap ? a.gap < b.gap : a.wording < b.wording;
    };
    if (candidates.size() > mCandidates) {
        // This only separates the best mCandidates from the rest, without ordering them; the final
        // order comes from the exact scores.
        std::nth_element(candidates.begin(),
                         candidates.begin() + static_cast<std::ptrdiff_t>(mCandidates),
                         candidates.end(), more);
        candidates.resize(mCandidates);
    }

    std::vector<Scored> scored;
    for (const Candidate& c : candidates) {
        // Candidate texts are cut into tokens again at each search, so raising the candidate limit
        // costs both tokenizing and scoring.
        FuzzyText t = FuzzyText::OfWording(mWordings->Wording(c.wording));
        const int score = FuzzyScore(query, t);
        if (score >= minScore)
            scored.push_back({std::move(t), c.wording, score});
    }
    return best(scored, query.Length(), limit);
}

std::size_t FuzzyIndex::MemoryUse() const {
    // Capacities are counted, not sizes, so room reserved but unused is included.
    return (mKeys.capacity() + mKeyStarts.capacity()) * sizeof(std::uint32_t) +
           mPostings.capacity() +
           (mWeights.capacity() + mKeyCounts.capacity()) * sizeof(std::uint16_t);
}

FuzzyScan::FuzzyScan(std::shared_ptr<const WordingIndex> wordings)
    : mWordings(std::move(wordings)) {
    // Texts are stored in wording order, so a position in mTexts is the wording's number that Find
    // reports.
    mTexts.reserve(mWordings->Count());
    for (std::size_t w = 0; w < mWordings->Count(); ++w)
        mTexts.push_back(FuzzyText::OfWording(mWordings->Wording(w)));
}

std::vector<FuzzyMatch> FuzzyScan::Find(std::string_view text, int minScore,
                                        std::size_t limit) const {
    const FuzzyText query(text);
    if (query.Empty() || limit == 0)
        return {};
    std::vector<Scored> scored;
    for (std::size_t w = 0; w < mTexts.size(); ++w) {
        const int score = FuzzyScore(query, mTexts[w]);
        // The text is copied, since the scan keeps its own for later searches.
        if (score >= minScore)
            scored.push_back({mTexts[w], static_cast<std::uint32_t>(w), score});
    }
    return best(scored, query.Length(), limit);
}

}  // namespace verbarium
