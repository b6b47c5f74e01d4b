#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/model/FoundStrings.h"

namespace verbarium {

class SearchIndex;
class TermMatcher;

// How closely a text that a search found holds its term, best first: the whole text is the term,
// the text starts with it, holds it as a whole word, or holds it anywhere. The texts and the term
// are compared in the form the search compares (folded and normalised as its options say).
enum class Relevance : std::uint8_t { Whole, Start, Word, Anywhere, None };

namespace SearchRanking {

// The relevance of text, in the matcher's prepared form (TermMatcher::Prepare); None when it does
// not hold the term. A regular expression is placed by its first match: over the whole text,
// from the start, between word boundaries, or anywhere.
Relevance Of(const TermMatcher& matcher, std::string_view prepared);

// The order of found by relevance: result i's relevance is the best of the texts the search looked
// in (its key, value and note, as the matcher's scope says); within one relevance the shorter text
// (of those giving it) comes first, then the application (letter case ignored), then the order
// found. The positions of found's results, in that order. Where found was answered from prepared
// (a copy in the matcher's form), its keys and values are read there instead of being prepared
// again.
std::vector<std::size_t> Order(const FoundStrings& found, const TermMatcher& matcher,
                               const SearchIndex* prepared = nullptr);

// Puts found's results in the order above.
void Rank(FoundStrings& found, const TermMatcher& matcher, const SearchIndex* prepared = nullptr);

}  // namespace SearchRanking

}  // namespace verbarium
