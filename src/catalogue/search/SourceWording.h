#pragma once

#include <string>
#include <string_view>

// The wording of a source text: what a translator means by "the same string" when the same words
// appear in two applications, under two keys, with the marks of two toolkits.
//
// Two source texts are one wording when they are equal after the normalisation a term search uses
// (SearchText::Normalise: mnemonic markers "&", "_", "~" and a "(&X)" suffix dropped, "…" written
// "...", typographic quotes written straight, each run of white space written as one space), with
// white space at either end dropped and one ellipsis at the end dropped. Letter case counts:
// "Close", "_Close" and "&Close" are one wording, "CLOSE" is another.
//
// The ellipsis at the end: "Open Recent…" (a menu item that opens a dialog) and "Open Recent"
// (the submenu) carry the same words, and a translator who asks how others say one wants to see
// the other, so they are one wording. What differs is visible in the texts themselves: a
// translation of "Open Recent…" normally keeps its ellipsis, and a caller that shows both can mark
// the difference with HasTrailingEllipsis. A text that is nothing but an ellipsis keeps it ("..."
// is a wording of its own).
namespace verbarium::SourceWording {

// The wording of text; empty only for a text that is empty or white space.
std::string Of(std::string_view text);

// Whether a and b are one wording.
bool Same(std::string_view a, std::string_view b);

// Whether text, normalised and without white space at the end, ends with an ellipsis ("…" or
// "...") that Of drops.
bool HasTrailingEllipsis(std::string_view text);

}  // namespace verbarium::SourceWording
