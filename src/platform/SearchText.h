#pragma once

#include <string>
#include <string_view>
#include <vector>

// The forms of text that term searches compare: what a translator means as the same wording, though
// the bytes differ.
namespace verbarium::SearchText {

// text with the differences a search overlooks taken out, so that "Save As…" is found by
// "save as...": mnemonic markers (`&`, `_` and `~` before a letter; "&&" is one "&"; a
// "(&X)" menu suffix goes whole) dropped, "…" written "...", typographic quotes and apostrophes
// written straight, non-breaking and other spaces written as a space, and each run of white space
// written as one space. Invalid UTF-8 passes through unchanged. Letter case is kept (see
// Text::Fold).
std::string Normalise(std::string_view text);
// Whether Normalise could change text; false for most strings, which then need no copy.
bool NeedsNormalising(std::string_view text);

// Where one piece of a changed text came from: the bytes from Out up to the next piece's Out (or
// the end) were written for the bytes [In, InEnd) of the original. The pieces are in order of Out
// and of In; bytes that were dropped belong to no piece, except a mnemonic marker, which belongs
// to the letter it marks.
struct Origin {
    std::size_t Out;
    std::size_t In;
    std::size_t InEnd;
};
// As Normalise, with origins set to the pieces of the result: a match in the normalised text is
// traced back to the characters it covers in text.
std::string Normalise(std::string_view text, std::vector<Origin>& origins);

// Whether c belongs to a word for whole-word matching: a letter, mark, digit or other number, or a
// connector such as "_".
bool IsWordCharacter(char32_t c);

// The code point that ends right before position at in text (0 when at is 0 or the bytes there are
// not UTF-8), and the one that starts at position at (0 at the end).
char32_t Before(std::string_view text, std::size_t at);
char32_t At(std::string_view text, std::size_t at);

// Whether the bytes [begin, end) of text stand as a whole word: no word character runs on across
// either end (an end where the span itself begins or ends with punctuation is a boundary already).
// An empty span always does.
bool BoundedAsWord(std::string_view text, std::size_t begin, std::size_t end);

// Appends text in the form a search compares: normalised when asked for (a text with nothing to
// normalise as it is), then case-folded when asked for.
void AppendSearchForm(std::string& out, std::string_view text, bool normalise, bool fold);

}  // namespace verbarium::SearchText
