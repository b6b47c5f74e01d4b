#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace verbarium::bench {

// splitmix64: small, fast, and the same sequence from a seed on every platform and compiler (the
// standard library's distributions are not), so that a corpus is reproducible anywhere.
class Random {
  public:
    explicit Random(std::uint64_t seed) : mState(seed) {}
    std::uint64_t Next();
    // A number in [0, n); n must not be 0.
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    // A number in [lo, hi].
    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(hi - lo + 1)));
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Unit() < p; }

  private:
    std::uint64_t mState;
};

std::uint64_t Hash(std::string_view text, std::uint64_t seed = 0);

// One element of a phrase: an English word (lower case, capitalised on output when upper is set),
// a placeholder such as "%@" that every language keeps, or punctuation.
struct Token {
    enum class Kind { Word, Placeholder, Punctuation };
    Kind kind = Kind::Word;
    std::string text;
    bool upper = false;
};
using Phrase = std::vector<Token>;

// The words of the synthetic interfaces. English phrases are drawn from a vocabulary of interface
// words with a long-tailed frequency, and rendered in any of the corpus languages: common words
// have their real translation in the larger languages, every other word is a made-up word of the
// language's own script and letters, of a length that follows the English word. So texts in the
// corpus have the byte lengths, scripts and letter-case mix of real ones, and a word always
// translates the same way.
class Wording {
  public:
    explicit Wording(std::uint64_t seed);

    // The forty language codes, the nine default search targets first.
    static const std::vector<std::string>& Languages();
    // The folder name an older bundle uses for the language ("German"), or "" when none.
    static std::string LegacyFolderName(const std::string& code);

    // A button or menu title of one to three words in title case, sometimes with "…" or ":".
    Phrase Label(Random& random) const;
    // A message sentence, sometimes with placeholders and a line break.
    Phrase Sentence(Random& random) const;
    // A label or a sentence, in the proportions of real string tables.
    Phrase AnyText(Random& random) const;
    // A phrase from English text as written (words split at spaces; "…", ".", "?", ":", "!" and
    // "," at a word's end become punctuation; "%@"-style words become placeholders).
    static Phrase FromText(std::string_view english);
    // Text that every language keeps as it is (a product name).
    static Phrase Verbatim(std::string text) {
        return {Token{Token::Kind::Placeholder, std::move(text), false}};
    }
    // "ERROR_DISK_FULL_TITLE"-style identifier from a few words.
    std::string Identifier(Random& random) const;

    std::string Render(const Phrase& phrase, const std::string& lang) const;

  private:
    struct Shape;
    std::string word(const std::string& english, const std::string& lang) const;
    std::string inventWord(const std::string& english, const Shape& shape,
                           const std::string& lang) const;
    std::size_t pick(const std::vector<double>& cumulative, Random& random) const;

    std::uint64_t mSeed;
    std::vector<double> mContentCdf;
    std::vector<double> mFunctionCdf;
    mutable std::unordered_map<std::string, std::string> mMemo;
};

}  // namespace verbarium::bench
