#include "platform/XmlText.h"

#include <cstdio>

#include "platform/Text.h"

namespace verbarium::XmlText {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[i] and its length in bytes; a length of 0 for a byte that does not start
// valid UTF-8.
char32_t decode(std::string_view text, std::size_t i, std::size_t& length) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        length = 1;
        return b0;
    }
    std::size_t at = i;
    const char32_t c = Text::DecodeAt(text, at);
    length = at - i;
    // DecodeAt reads an invalid byte as U+FFFD of length one; a real U+FFFD takes three bytes.
    if (c == kReplacement && length == 1)
        length = 0;
    return c;
}

}  // namespace

void AppendReference(std::string& out, char32_t c) {
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "&#x%X;", static_cast<unsigned>(c));
    out.append(buffer, static_cast<std::size_t>(n));
}

bool IsXmlChar(char32_t c) {
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::size_t FindUnrepresentable(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode(text, i, length);
        if (length == 0 || !IsXmlChar(c))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

std::string DescribeAt(std::string_view text, std::size_t offset) {
    if (offset >= text.size())
        return "nothing";
    std::size_t length = 0;
    const char32_t c = decode(text, offset, length);
    char buffer[32];
    if (length == 0) {
        std::snprintf(buffer, sizeof buffer, "the byte 0x%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(text[offset])));
    } else {
        std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    }
    return buffer;
}

void AppendEscaped(std::string& out, std::string_view text, Context context) {
    const bool attribute = context == Context::Attribute;
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode(text, i, length);
        if (length == 0 || !IsXmlChar(c)) {
            Text::AppendUtf8(out, kReplacement);
            i += length == 0 ? 1 : length;
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            case '\'':
                out += attribute ? "&apos;" : "'";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\t':
                out += attribute ? "&#9;" : "\t";
                break;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                break;
            default:
                if (c == 0x7F || (c >= 0x80 && c <= 0x9F))
                    AppendReference(out, c);
                else
                    out.append(text.substr(i, length));
        }
        i += length;
    }
}

std::string Escape(std::string_view text, Context context) {
    std::string out;
    AppendEscaped(out, text, context);
    return out;
}

}  // namespace verbarium::XmlText
