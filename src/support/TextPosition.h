#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where a byte offset of a text lies as a person finds it in an editor: the line and the column,
// both 1-based, the column counting characters (code points of UTF-8), not bytes. A line ends at a
// line feed, a carriage return alone, or a carriage return and line feed together.
namespace verbarium {

struct TextPosition {
    std::size_t Line = 1;
    std::size_t Column = 1;
};

// The position of the byte at offset in text (an offset past the end counts as the end). Invalid
// UTF-8 counts each byte that does not continue a sequence as one character.
TextPosition PositionOf(std::string_view text, std::size_t offset);

// "line L, column C".
std::string PositionText(const TextPosition& position);
std::string PositionText(std::string_view text, std::size_t offset);

// text made fit to quote in a one-line message: invalid UTF-8 replaced by U+FFFD, control
// characters escaped (\n, \0, \u001B), and cut to at most maxChars characters with "…" after it.
std::string QuoteForMessage(std::string_view text, std::size_t maxChars = 80);

}  // namespace verbarium
