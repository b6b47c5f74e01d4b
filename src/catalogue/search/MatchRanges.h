#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "catalogue/search/TermMatcher.h"

namespace verbarium {

// A stretch of a text as written, in bytes of its UTF-8.
struct TextSpan {
    std::size_t Start;
    std::size_t Length;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Where matcher finds its term in text, as stretches of text as written, for marking what a search
// found. The matches are those of the search itself, made in the form it compares (normalised,
// case-folded); each is traced back to every character of text it came from, so that "schliessen"
// marks "schließen", "save as..." marks "Save &As…" and a term with one space marks a run of white
// space. A match that covers part of one character (one "." of "…", one "s" of "ß") marks the
// whole character. Matches in order, none overlapping; none for a text that does not match.
//
// Contains and Regex mark every match, WholeWord every match with a word boundary on each side,
// StartsWith and Exact the one at the start. A regular expression is matched on the normalised
// text, as the search matches it.
std::vector<TextSpan> MatchRanges(const TermMatcher& matcher, std::string_view text);

}  // namespace verbarium
