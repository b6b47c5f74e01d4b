/*
 * Tests texts against one search term, by comparing bytes for the plain modes and through PCRE2
 * for a regular expression. The constructor prepares the term once; the caller brings each text to
 * the same form with Prepare before handing it to Matches or FindRegex, which prepare nothing
 * themselves. The deadline is set at construction but looked at only in CheckTime, so a long
 * search has to call that between texts.
 */
#include "catalogue/search/TermMatcher.h"

// Has to stand before pcre2.h, which needs it to choose its functions; with 8, lengths and offsets
// count bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <sstream>

#include "platform/SearchText.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium {

namespace {

// Far above what a sensible pattern needs on a user-interface string, far below a hang: a
// catastrophically backtracking pattern fails within milliseconds on each string.
constexpr std::uint32_t kMatchLimit = 200000;
constexpr std::uint32_t kDepthLimit = 2000;

std::string pcreMessage(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
        return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

}  // namespace

struct TermMatcher::Regex {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    // Every match writes its result here, even from the const methods, so one regular-expression
    // matcher must not run on two threads at once.
    pcre2_match_data* data = nullptr;
    // The constructor can throw while some of these are still null; the PCRE2 free functions
    // accept null.
    ~Regex() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

TermMatcher::TermMatcher(std::string_view term, const SearchOptions& options)
    : mOptions(options),
      mFold(!options.CaseSensitive && options.Mode != SearchOptions::Match::Regex),
      mDeadline(std::chrono::steady_clock::now() + options.TimeLimit) {
    if (!IsRegex()) {
        mNeedle = Prepare(term);
        return;
    }
    // The pattern is kept as typed: normalising would drop characters such as & and _ that belong
    // to it.
    mNeedle = std::string(term);
    mRegex = std::make_unique<Regex>();
    // UTF with the Unicode properties, so that \w, \b and caseless matching know every script;
    // texts that are not UTF-8 are checked by PCRE2 and simply do not match.
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (!options.CaseSensitive)
        flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    mRegex->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(term.data()), term.size(), flags,
                                 &error, &offset, nullptr);
    if (!mRegex->code) {
        // PCRE2 gives a byte offset; the text before it is measured and one added, so an error at
        // the very start is at position 1.
        const std::size_t at = Text::Length(term.substr(0, std::min(offset, term.size())));
        throw CustomException("Invalid regular expression at position " + std::to_string(at + 1) +
                                  ": " + pcreMessage(error),
                              nullptr, false);
    }
    // The compiled form is much faster; where it cannot be had the interpreter does the same.
    pcre2_jit_compile(mRegex->code, PCRE2_JIT_COMPLETE);
    mRegex->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(mRegex->context, kMatchLimit);
    pcre2_set_depth_limit(mRegex->context, kDepthLimit);
    mRegex->data = pcre2_match_data_create_from_pattern(mRegex->code, nullptr);
}

TermMatcher::~TermMatcher() = default;

std::string TermMatcher::Prepare(std::string_view text) const {
    std::string prepared;
    SearchText::AppendSearchForm(prepared, text, mOptions.Normalised, mFold);
    return prepared;
}

// The plain modes compare bytes with mNeedle. An empty needle matches every text, except that
// Exact then accepts only an empty one.
bool TermMatcher::Matches(std::string_view text) const {
    using Match = SearchOptions::Match;
    switch (mOptions.Mode) {
        case Match::Contains:
            return text.find(mNeedle) != std::string_view::npos;
        case Match::StartsWith:
            return text.starts_with(mNeedle);
        case Match::Exact:
            return text == mNeedle;
        case Match::WholeWord:
            return wholeWordIn(text);
        case Match::Regex:
            break;
    }
    const int rc = pcre2_match(mRegex->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                               0, 0, mRegex->data, mRegex->context);
    if (rc >= 0)
        return true;
    // The UTF-8 error codes are negative and run downwards from ERR1 to ERR21, hence the direction
    // of the comparisons.
    if (rc == PCRE2_ERROR_NOMATCH || (rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21))
        return false;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
        rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        throw CustomException(
            "The regular expression needs too many steps on some strings; make it more specific",
            nullptr, false);
    }
    throw CustomException("The regular expression failed: " + pcreMessage(rc), nullptr, false);
}

// The whole text is passed with from as the start offset, not cut there, so that a lookbehind or
// \b still sees what comes before. For "b+" in "abbb", from 2 gives [2, 4). An empty match has
// equal ends, so a caller looping over matches must step past it.
std::optional<std::pair<std::size_t, std::size_t>> TermMatcher::FindRegex(std::string_view text,
                                                                          std::size_t from) const {
    if (!IsRegex() || from > text.size())
        return std::nullopt;
    const int rc = pcre2_match(mRegex->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                               from, 0, mRegex->data, mRegex->context);
    if (rc < 0)
        return std::nullopt;
    const PCRE2_SIZE* found = pcre2_get_ovector_pointer(mRegex->data);
    // A lookbehind after \K may end a match before it starts; such a match marks nothing.
    return std::make_pair(static_cast<std::size_t>(found[0]),
                          static_cast<std::size_t>(std::max(found[0], found[1])));
}

void TermMatcher::CheckTime() const {
    if (std::chrono::steady_clock::now() <= mDeadline)
        return;
    const auto limit = std::chrono::duration<double>(mOptions.TimeLimit).count();
    std::ostringstream text;
    text << "The search was stopped after its time limit of " << limit
         << (limit == 1 ? " second" : " seconds") << "; make the term more specific";
    throw CustomException(text.str(), nullptr, false);
}

bool TermMatcher::wholeWordIn(std::string_view text) const {
    if (mNeedle.empty())
        return true;
    // A refused hit does not end the search, which resumes one byte on: if the hit at 3 in "concat
    // cat" is refused, "cat" is found again at 7.
    for (std::size_t at = text.find(mNeedle); at != std::string_view::npos;
         at = text.find(mNeedle, at + 1)) {
        if (SearchText::BoundedAsWord(text, at, at + mNeedle.size()))
            return true;
    }
    return false;
}

}  // namespace verbarium
