/*
 * Writes a colour as hexadecimal text and reads it back from three notations. FromText picks the
 * notation by its prefix, has parseHex turn the digits into one 32-bit number and cuts the
 * channels out of that. Text carries transparency while the struct holds opacity, so both
 * directions subtract from 255.
 */
#include "platform/Color.h"

#include <cstdio>

namespace verbarium {

std::string Color::ToText() const {
    char buf[16];
    // Opaque red becomes "&h00FF0000".
    std::snprintf(buf, sizeof buf, "&h%02X%02X%02X%02X", 255 - Alpha, Red, Green, Blue);
    return buf;
}

namespace {

std::optional<std::uint32_t> parseHex(std::string_view digits) {
    // Eight digits fill the 32 bits exactly; a ninth would push the first one out.
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return v;
}

}  // namespace

std::optional<Color> Color::FromText(std::string_view text) {
    std::string_view digits;
    bool alphaFirst = false;
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'h' || text[1] == 'H')) {
        digits = text.substr(2);
        alphaFirst = true;
    } else if (text.size() > 2 && text[0] == '&' && (text[1] == 'c' || text[1] == 'C')) {
        digits = text.substr(2);
    } else if (text.size() > 1 && text[0] == '#') {
        digits = text.substr(1);
    } else {
        return std::nullopt;
    }
    const auto v = parseHex(digits);
    if (!v) {
        return std::nullopt;
    }
    Color c;
    // The digit count is not checked here, since missing leading digits count as zero: "&hFF0000"
    // has transparency 0 and reads as opaque red.
    if (alphaFirst) {
        // &hAARRGGBB, or &hRRGGBB when short: AA is transparency.
        c.Alpha = static_cast<std::uint8_t>(255 - ((*v >> 24) & 0xFF));
        c.Red = (*v >> 16) & 0xFF;
        c.Green = (*v >> 8) & 0xFF;
        c.Blue = *v & 0xFF;
    } else if (digits.size() == 8) {
        c.Red = (*v >> 24) & 0xFF;
        c.Green = (*v >> 16) & 0xFF;
        c.Blue = (*v >> 8) & 0xFF;
        // The last pair is transparency here too: "#FF000080" gives an alpha of 127.
        c.Alpha = static_cast<std::uint8_t>(255 - (*v & 0xFF));
    } else if (digits.size() == 6) {
        c.Red = (*v >> 16) & 0xFF;
        c.Green = (*v >> 8) & 0xFF;
        c.Blue = *v & 0xFF;
    } else {
        return std::nullopt;
    }
    return c;
}

}  // namespace verbarium
