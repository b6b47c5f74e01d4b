/*
 * Turns byte offsets into line and column numbers for messages, and makes pieces of text fit to
 * quote in them.
 */
#include "support/TextPosition.h"

#include "platform/Text.h"

namespace verbarium {

TextPosition PositionOf(std::string_view text, std::size_t offset) {
    if (offset > text.size())
        offset = text.size();
    TextPosition p;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n' || (b == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++p.Line;
            p.Column = 1;
        } else if ((b & 0xC0) != 0x80 && b != '\r') {
            ++p.Column;
        }
    }
    return p;
}

std::string PositionText(const TextPosition& position) {
    return "line " + std::to_string(position.Line) + ", column " + std::to_string(position.Column);
}

std::string PositionText(std::string_view text, std::size_t offset) {
    return PositionText(PositionOf(text, offset));
}

std::string QuoteForMessage(std::string_view text, std::size_t maxChars) {
    const std::string valid = Text::Sanitize(text);
    std::size_t end = 0, chars = 0;
    // Each character takes its continuation bytes along, so the cut does not split a sequence. The
    // cut comes before the escaping, so escapes can make the result longer than maxChars.
    while (end < valid.size() && chars < maxChars) {
        ++end;
        while (end < valid.size() && (static_cast<unsigned char>(valid[end]) & 0xC0) == 0x80)
            ++end;
        ++chars;
    }
    std::string out = Text::EscapeControls(std::string_view(valid).substr(0, end));
    if (end < valid.size())
        out += "…";
    return out;
}

}  // namespace verbarium
