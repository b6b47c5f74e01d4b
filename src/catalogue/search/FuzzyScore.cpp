#include "catalogue/search/FuzzyScore.h"

#include <algorithm>
#include <array>
#include <limits>

#include "catalogue/search/SourceWording.h"
#include "platform/SearchText.h"
#include "platform/Text.h"

namespace verbarium {

namespace {

constexpr std::uint32_t kWord = 100;
constexpr std::uint32_t kPunctuation = 20;
constexpr std::uint32_t kCaseOnly = 10;
constexpr std::uint32_t kLeastChange = 10;
// Bounds on the work of one score, so that a text of many thousand words, or a "word" of many
// thousand letters (a blob of encoded data), costs no more than an ordinary sentence: the tokens
// after the first kMaxTokens are not compared, and two words whose letters would make more than
// kMaxLetterPairs pairs are compared whole (equal or changed entirely).
constexpr std::size_t kMaxTokens = 512;
constexpr std::size_t kMaxLetterPairs = 1 << 16;

// Ideographs and kana, which scripts write without spaces: each is a word of its own.
bool standsAlone(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) ||  // hiragana, katakana
           (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0x20000 && c <= 0x3FFFF);  // the ideographs of the supplementary planes
}

// A buffer on the stack for the usual sizes, on the heap beyond.
template <typename T, std::size_t N>
class Scratch {
  public:
    explicit Scratch(std::size_t n) {
        if (n > N) {
            mHeap.resize(n);
            mData = mHeap.data();
        } else {
            mData = mInline.data();
        }
    }
    T& operator[](std::size_t i) { return mData[i]; }

  private:
    std::array<T, N> mInline;
    std::vector<T> mHeap;
    T* mData;
};

// The Levenshtein distance between two runs of characters.
std::uint32_t characterDistance(std::u32string_view a, std::u32string_view b) {
    if (a.size() < b.size())
        std::swap(a, b);
    // b is the shorter: one row of it.
    Scratch<std::uint32_t, 64> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<std::uint32_t>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::uint32_t diagonal = row[0];
        row[0] = static_cast<std::uint32_t>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::uint32_t above = row[j];
            const std::uint32_t substitute = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

FuzzyText::FuzzyText(std::string_view text) : FuzzyText(Made{}, SourceWording::Of(text)) {}

FuzzyText FuzzyText::OfWording(std::string wording) {
    return FuzzyText(Made{}, std::move(wording));
}

std::vector<std::u32string_view> FuzzyText::FoldedWords() const {
    std::vector<std::u32string_view> words;
    words.reserve(mTokens.size());
    for (const Token& t : mTokens) {
        if (t.word)
            words.push_back(
                std::u32string_view(mFolded).substr(t.foldedBegin, t.foldedEnd - t.foldedBegin));
    }
    return words;
}

FuzzyText::FuzzyText(Made, std::string wording) : mWording(std::move(wording)) {
    const std::string_view w = mWording;
    mExact.reserve(w.size());
    mFolded.reserve(w.size());
    bool inWord = false;
    bool inPunctuation = false;
    auto close = [&] {
        if (inWord || inPunctuation) {
            Token& t = mTokens.back();
            t.exactEnd = static_cast<std::uint32_t>(mExact.size());
            t.foldedEnd = static_cast<std::uint32_t>(mFolded.size());
        }
        inWord = inPunctuation = false;
    };
    bool full = false;
    auto open = [&](bool word) {
        if (mTokens.size() == kMaxTokens) {
            full = true;
            return;
        }
        mTokens.push_back({static_cast<std::uint32_t>(mExact.size()), 0,
                           static_cast<std::uint32_t>(mFolded.size()), 0, word});
        mWeight += word ? kWord : kPunctuation;
        inWord = word;
        inPunctuation = !word;
    };
    std::string folded;
    for (std::size_t i = 0; i < w.size();) {
        const std::size_t at = i;
        const char32_t c = Text::DecodeAt(w, i);
        ++mLength;
        if (full)
            continue;
        if (c == ' ') {
            close();
            continue;
        }
        const bool word = SearchText::IsWordCharacter(c);
        if (word && standsAlone(c)) {
            close();
            open(true);
        } else if (word ? !inWord : !inPunctuation) {
            close();
            open(word);
        }
        if (full)
            continue;
        mExact.push_back(c);
        if (c < 0x80) {
            mFolded.push_back(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        } else {
            folded = Text::Fold(w.substr(at, i - at));
            for (std::size_t k = 0; k < folded.size();)
                mFolded.push_back(Text::DecodeAt(folded, k));
        }
        if (word && standsAlone(c))
            close();
    }
    close();
}

std::uint32_t FuzzyText::change(const FuzzyText& other, const Token& a, const Token& b) const {
    if (a.word != b.word)
        return kWord;
    const std::u32string_view exactA =
        std::u32string_view(mExact).substr(a.exactBegin, a.exactEnd - a.exactBegin);
    const std::u32string_view exactB =
        std::u32string_view(other.mExact).substr(b.exactBegin, b.exactEnd - b.exactBegin);
    if (exactA == exactB)
        return 0;
    if (!a.word)
        return kPunctuation;
    const std::u32string_view foldedA =
        std::u32string_view(mFolded).substr(a.foldedBegin, a.foldedEnd - a.foldedBegin);
    const std::u32string_view foldedB =
        std::u32string_view(other.mFolded).substr(b.foldedBegin, b.foldedEnd - b.foldedBegin);
    if (foldedA == foldedB)
        return kCaseOnly;
    if (foldedA.size() * foldedB.size() > kMaxLetterPairs)
        return kWord;
    const auto longer = static_cast<std::uint32_t>(std::max(foldedA.size(), foldedB.size()));
    const std::uint32_t edits = characterDistance(foldedA, foldedB);
    // A word changed in a letter or two ("document" and "documents") is nearly the same word; one
    // changed in more than a third of its letters ("file" and "folder", "save" and "sets") is
    // another word, as CAT tools count it.
    if (3 * edits > longer)
        return kWord;
    return std::max(kLeastChange, (kWord * edits + longer / 2) / longer);
}

std::uint32_t FuzzyDistance(const FuzzyText& a, const FuzzyText& b) {
    const auto weight = [](const FuzzyText::Token& t) { return t.word ? kWord : kPunctuation; };
    const std::size_t m = b.mTokens.size();
    // One row over b's tokens, filled for each token of a.
    Scratch<std::uint32_t, 64> row(m + 1);
    row[0] = 0;
    for (std::size_t j = 1; j <= m; ++j)
        row[j] = row[j - 1] + weight(b.mTokens[j - 1]);
    for (const FuzzyText::Token& ta : a.mTokens) {
        std::uint32_t diagonal = row[0];
        row[0] += weight(ta);
        for (std::size_t j = 1; j <= m; ++j) {
            const FuzzyText::Token& tb = b.mTokens[j - 1];
            const std::uint32_t above = row[j];
            row[j] = std::min(
                {above + weight(ta), row[j - 1] + weight(tb), diagonal + a.change(b, ta, tb)});
            diagonal = above;
        }
    }
    return row[m];
}

int FuzzyScore(const FuzzyText& a, const FuzzyText& b) {
    if (a.mWording == b.mWording)
        return 100;
    const std::uint32_t weight = std::max(a.mWeight, b.mWeight);
    if (weight == 0)
        return 99;  // two texts of spaces alone cannot differ; kept for safety
    const std::uint32_t distance = std::min(FuzzyDistance(a, b), weight);
    const auto score = static_cast<int>((100 * (weight - distance) + weight / 2) / weight);
    return std::min(score, 99);
}

int FuzzyScore(std::string_view a, std::string_view b) {
    return FuzzyScore(FuzzyText(a), FuzzyText(b));
}

WeightRange FuzzyWeightRange(std::uint32_t weight, int minScore) {
    if (minScore <= 0)
        return {0, std::numeric_limits<std::uint32_t>::max()};
    const auto t = static_cast<std::uint64_t>(std::min(minScore, 100));
    const std::uint64_t q = weight;
    // A longer text c scores at most (100 q + c / 2) / c; a shorter one (100 c + q / 2) / q.
    const std::uint64_t high = 200 * q / (2 * t - 1);
    const std::uint64_t need = t * q - q / 2;
    const std::uint64_t low = (need + 99) / 100;
    return {static_cast<std::uint32_t>(std::min<std::uint64_t>(low, q)),
            static_cast<std::uint32_t>(
                std::min<std::uint64_t>(high, std::numeric_limits<std::uint32_t>::max()))};
}

namespace {

struct Word {
    std::size_t begin;
    std::size_t end;
    std::string key;  // folded, without mnemonic markers
};

std::vector<Word> wordsOf(std::string_view text) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t at = i;
        const char32_t c = Text::DecodeAt(text, i);
        if (!SearchText::IsWordCharacter(c) || c == U'_')
            continue;
        std::size_t end = i;
        while (end < text.size()) {
            std::size_t next = end;
            const char32_t d = Text::DecodeAt(text, next);
            // A mnemonic marker inside a word ("Re_cent", "Sa&ve") belongs to it.
            if (!SearchText::IsWordCharacter(d) && d != U'&')
                break;
            end = next;
        }
        // A marker right before the word is part of what a reader sees as the word.
        if (at > 0 && (text[at - 1] == '_' || text[at - 1] == '&'))
            --at;
        std::string plain;
        for (const char b : text.substr(at, end - at)) {
            if (b != '_' && b != '&')
                plain += b;
        }
        words.push_back({at, end, Text::Fold(plain)});
        i = end;
    }
    return words;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> FuzzyDifferingWords(std::string_view text,
                                                                     std::string_view other) {
    constexpr std::size_t kMostWords = 512;
    const std::vector<Word> a = wordsOf(text);
    const std::vector<Word> b = wordsOf(other);
    const std::size_t n = std::min(a.size(), kMostWords);
    const std::size_t m = std::min(b.size(), kMostWords);
    // The longest common subsequence of the words, from the end: common[i][j] for a[i..], b[j..].
    std::vector<std::uint16_t> common((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& {
        return common[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = a[i].key == b[j].key ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                            : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> differing;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n) {
        if (j < m && a[i].key == b[j].key) {
            ++i;
            ++j;
        } else if (j < m && at(i, j + 1) >= at(i + 1, j)) {
            ++j;
        } else {
            differing.emplace_back(a[i].begin, a[i].end);
            ++i;
        }
    }
    for (std::size_t k = n; k < a.size(); ++k)
        differing.emplace_back(a[k].begin, a[k].end);
    return differing;
}

}  // namespace verbarium
