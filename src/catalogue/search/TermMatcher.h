#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/search/SearchOptions.h"

namespace verbarium {

// One term prepared for matching under SearchOptions: the form the texts must be brought to
// (Prepare), and the test of one text in that form (Matches). A regular expression is compiled
// once, with limits on backtracking and depth, so that a hostile pattern fails instead of
// running on.
class TermMatcher {
  public:
    // Raises CustomException ("Invalid regular expression at position N: reason") for a pattern
    // that does not compile.
    TermMatcher(std::string_view term, const SearchOptions& options);
    ~TermMatcher();
    TermMatcher(const TermMatcher&) = delete;
    TermMatcher& operator=(const TermMatcher&) = delete;

    // The text in the form this matcher compares: normalised when asked for, then case-folded
    // unless case counts or the term is a regular expression (which matches caselessly itself).
    std::string Prepare(std::string_view text) const;
    // Whether to fold texts for this matcher.
    bool Folds() const { return mFold; }
    bool Normalises() const { return mOptions.Normalised; }

    // The prepared term; for every mode but Regex a text that matches holds it.
    const std::string& Needle() const { return mNeedle; }
    bool IsRegex() const { return mOptions.Mode == SearchOptions::Match::Regex; }
    const SearchOptions& Options() const { return mOptions; }

    // Whether text, already in the prepared form, matches. Raises CustomException when a regular
    // expression runs into its limits ("The regular expression needs too many steps…").
    bool Matches(std::string_view text) const;

    // Where the regular expression first matches text (in the prepared form) at or after byte
    // from: the bytes [first, second), or nullopt for no match. A text on which the expression runs
    // into its limits has no match here: this serves marking what was found, not the search.
    std::optional<std::pair<std::size_t, std::size_t>> FindRegex(std::string_view text,
                                                                 std::size_t from) const;

    // Raises CustomException ("The search was stopped after N seconds…") once the search this
    // matcher was made for has run longer than its options allow; the clock starts when the
    // matcher is made.
    void CheckTime() const;

  private:
    bool wholeWordIn(std::string_view text) const;

    SearchOptions mOptions;
    bool mFold;
    std::string mNeedle;
    std::chrono::steady_clock::time_point mDeadline;
    struct Regex;
    std::unique_ptr<Regex> mRegex;
};

}  // namespace verbarium
