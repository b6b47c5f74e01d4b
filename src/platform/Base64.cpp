/*
 * Converts bytes to Base64 text and back. Both public decoders run the same loop, which collects
 * six bits per character in a group, emits three bytes at every fourth character and turns a
 * shorter last group into one or two bytes. The strict flag decides whether stray characters are
 * an error or are skipped. No state is kept between calls.
 */
#include "platform/Base64.h"

#include <cstdint>

namespace verbarium::Base64 {

namespace {

// The value of a character of the alphabet; -1 for any other.
int sextet(char c, bool urlSafeToo) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || (urlSafeToo && c == '-'))
        return 62;
    if (c == '/' || (urlSafeToo && c == '_'))
        return 63;
    return -1;
}

std::string decode(std::string_view text, bool strict, Problem& problem) {
    problem = Problem::None;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    int sextets = 0;
    bool padding = false;
    for (char c : text) {
        const int v = sextet(c, !strict);
        if (v < 0) {
            if (c == '=') {
                if (!strict)
                    break;
                // Reading goes on after "=", so that more padding and white space pass but a later
                // alphabet character is reported.
                padding = true;
            } else if (strict && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                problem = Problem::NotBase64;
                return {};
            }
            continue;
        }
        if (padding) {
            problem = Problem::TextAfterPadding;
            return {};
        }
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++sextets == 4) {
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>((group >> 8) & 0xFF);
            bytes += static_cast<char>(group & 0xFF);
            group = 0;
            sextets = 0;
        }
    }
    // One leftover character carries six bits, too few for a byte; lenient reading drops it.
    if (sextets == 1 && strict) {
        problem = Problem::Truncated;
        return {};
    }
    if (sextets == 2) {
        bytes += static_cast<char>(group >> 4);
    } else if (sextets == 3) {
        // Three characters hold 18 bits, of which the lowest two are filler: "TWE=" gives the
        // group 79236, whose shift by 10 is 77 ("M") and by 2, masked, 97 ("a").
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>((group >> 2) & 0xFF);
    }
    return bytes;
}

}  // namespace

std::string Encode(std::string_view bytes, std::size_t lineLength) {
    static const char* const alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 16);
    // Reads past the end as zero, which fills up the last group.
    const auto byte = [&](std::size_t i) {
        return i < bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) : 0u;
    };
    // A lineLength of 4 becomes 6 bytes, hence 8 characters per line.
    const std::size_t perLine = lineLength == 0 ? bytes.size() : (lineLength + 2) / 3 * 3;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        if (i > 0 && perLine > 0 && i % perLine == 0)
            out += "\r\n";
        const unsigned n = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

std::string DecodeStrict(std::string_view text, Problem& problem) {
    return decode(text, true, problem);
}

std::string DecodeLenient(std::string_view text) {
    Problem ignored;
    return decode(text, false, ignored);
}

}  // namespace verbarium::Base64
