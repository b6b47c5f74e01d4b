#include "platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <utf8proc.h>

namespace verbarium::Text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isAscii(std::string_view s) {
    for (unsigned char c : s) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

char32_t DecodeAt(std::string_view s, std::size_t& i) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
    const std::size_t left = s.size() - i;
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        i += 1;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        i += 1;
        return kReplacement;
    }
    if (left < static_cast<std::size_t>(len)) {
        i += 1;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) {
            i += 1;
            return kReplacement;
        }
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        i += 1;
        return kReplacement;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

namespace {

// The length of the valid sequence that starts at p (left bytes available), or 0 when DecodeAt
// would read its first byte as U+FFFD. The lead byte alone bounds the code point, except after
// E0 (overlong), ED (surrogates), F0 (overlong) and F4 (beyond U+10FFFF), where the second byte
// does.
std::size_t validSequenceAt(const unsigned char* p, std::size_t left) {
    auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    const unsigned char b0 = p[0];
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        return left >= 2 && continuation(p[1]) ? 2 : 0;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3 || !continuation(p[1]) || !continuation(p[2]))
            return 0;
        if ((b0 == 0xE0 && p[1] < 0xA0) || (b0 == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
            return 0;
        if ((b0 == 0xF0 && p[1] < 0x90) || (b0 == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// The offset of the first byte from `from` on that DecodeAt reads as U+FFFD, or s.size() when
// there is none. Runs of ASCII, the bulk of real text, are passed eight bytes at a time.
std::size_t firstInvalidUtf8(std::string_view s, std::size_t from) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = from;
    while (i < n) {
        std::uint64_t word = 0;
        if (n - i >= sizeof word) {
            std::memcpy(&word, p + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += sizeof word;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = validSequenceAt(p + i, n - i);
        if (len == 0)
            return i;
        i += len;
    }
    return n;
}

// Writes c as UTF-8 at w and returns the end; a surrogate or a value beyond U+10FFFF is written as
// U+FFFD. w must have room for four bytes.
char* putUtf8(char* w, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = kReplacement;
    }
    if (c < 0x80) {
        *w++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *w++ = static_cast<char>(0xC0 | (c >> 6));
        *w++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (c >> 12));
        *w++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (c >> 18));
        *w++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return w;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    char buffer[4];
    out.append(buffer, static_cast<std::size_t>(putUtf8(buffer, c) - buffer));
}

bool IsValidUtf8(std::string_view bytes) {
    return firstInvalidUtf8(bytes, 0) == bytes.size();
}

std::string Sanitize(std::string_view bytes) {
    std::size_t bad = firstInvalidUtf8(bytes, 0);
    if (bad == bytes.size()) {
        return std::string(bytes);
    }
    // Valid runs are copied as they stand; each invalid byte becomes U+FFFD and reading goes on
    // at the next byte, exactly as DecodeAt reads it.
    std::string out;
    out.reserve(bytes.size() + 8);
    std::size_t from = 0;
    while (bad < bytes.size()) {
        out.append(bytes.substr(from, bad - from));
        AppendUtf8(out, kReplacement);
        from = bad + 1;
        bad = firstInvalidUtf8(bytes, from);
    }
    out.append(bytes.substr(from));
    return out;
}

std::u32string ToUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        out.push_back(DecodeAt(utf8, i));
    }
    return out;
}

std::string FromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        AppendUtf8(out, c);
    }
    return out;
}

std::size_t Length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n) {
        DecodeAt(utf8, i);
    }
    return n;
}

std::string Fold(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + ('a' - 'A'));
            }
        }
        return out;
    }
    const std::string valid = Sanitize(text);
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t n = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(valid.data()),
        static_cast<utf8proc_ssize_t>(valid.size()), &mapped,
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
    if (n < 0) {
        // Only an allocation failure can get here once the text is valid UTF-8.
        return valid;
    }
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(mapped, &std::free);
    return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(n));
}

void FoldAppend(std::string& out, std::string_view text) {
    if (isAscii(text)) {
        const std::size_t start = out.size();
        out.append(text);
        for (std::size_t i = start; i < out.size(); ++i) {
            char& c = out[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + ('a' - 'A'));
        }
        return;
    }
    out += Fold(text);
}

int Compare(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char x = static_cast<unsigned char>(a[i]);
            unsigned char y = static_cast<unsigned char>(b[i]);
            if (x >= 'A' && x <= 'Z')
                x += 32;
            if (y >= 'A' && y <= 'Z')
                y += 32;
            if (x != y) {
                return x < y ? -1 : 1;
            }
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    const int c = Fold(a).compare(Fold(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool Equals(std::string_view a, std::string_view b) {
    return Compare(a, b) == 0;
}

bool ContainsFolded(std::string_view foldedHaystack, std::string_view foldedNeedle) {
    if (foldedNeedle.empty()) {
        return true;
    }
    if (foldedNeedle.size() > foldedHaystack.size()) {
        return false;
    }
    return memmem(foldedHaystack.data(), foldedHaystack.size(), foldedNeedle.data(),
                  foldedNeedle.size()) != nullptr;
}

bool Contains(std::string_view haystack, std::string_view needle) {
    return ContainsFolded(Fold(haystack), Fold(needle));
}

bool IsWhiteSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string TrimRight(std::string_view text) {
    const std::u32string wide = ToUtf32(text);
    std::size_t end = wide.size();
    while (end > 0 && IsWhiteSpace(wide[end - 1])) {
        --end;
    }
    return FromUtf32(std::u32string_view(wide).substr(0, end));
}

std::string Trim(std::string_view text) {
    const std::u32string wide = ToUtf32(text);
    std::size_t begin = 0;
    std::size_t end = wide.size();
    while (begin < end && IsWhiteSpace(wide[begin])) {
        ++begin;
    }
    while (end > begin && IsWhiteSpace(wide[end - 1])) {
        --end;
    }
    return FromUtf32(std::u32string_view(wide).substr(begin, end - begin));
}

namespace {

// UTF-16 to UTF-8; an unpaired surrogate or an odd trailing byte becomes U+FFFD, or ends the
// conversion with nullopt when strict.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian, bool strict) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    // A unit takes at most three bytes in UTF-8 (a surrogate pair four for its two units), and so
    // does the U+FFFD of an odd trailing byte: one allocation, written through a pointer.
    std::string out(units * 3 + 3, '\0');
    char* w = out.data();
    const std::size_t high = bigEndian ? 0 : 1;
    const std::size_t low = 1 - high;
    auto unit = [&](std::size_t k) -> char32_t { return (p[2 * k + high] << 8) | p[2 * k + low]; };
    std::size_t k = 0;
    while (k < units) {
        const char32_t u = unit(k++);
        if (u < 0x80) {
            *w++ = static_cast<char>(u);
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && k < units) {
            const char32_t v = unit(k);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                w = putUtf8(w, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++k;
                continue;
            }
        }
        if (strict && u >= 0xD800 && u <= 0xDFFF) {
            return std::nullopt;
        }
        // An unpaired surrogate comes out as U+FFFD.
        w = putUtf8(w, u);
    }
    if (bytes.size() % 2 != 0) {
        if (strict) {
            return std::nullopt;
        }
        w = putUtf8(w, kReplacement);
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

}  // namespace

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    return *utf16ToUtf8(bytes, bigEndian, false);
}

std::optional<std::string> StrictUtf16ToUtf8(std::string_view bytes, bool bigEndian) {
    return utf16ToUtf8(bytes, bigEndian, true);
}

std::string EscapeControls(std::string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned u) {
        out += "\\u00";
        out += hex[u >> 4];
        out += hex[u & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char u = p[i];
        if (u >= 0x20 && u < 0x7F) {
            out += static_cast<char>(u);
            ++i;
        } else if (u < 0x80) {
            const char* named = u == 0      ? "0"
                                : u == '\n' ? "n"
                                : u == '\r' ? "r"
                                : u == '\t' ? "t"
                                            : nullptr;
            if (named) {
                out += '\\';
                out += named;
            } else {
                escape(u);
            }
            ++i;
        } else if (const std::size_t len = validSequenceAt(p + i, text.size() - i); len == 0) {
            // An invalid byte shows as the replacement character: no terminal reads it as a
            // command, and the reader still sees that something was there.
            AppendUtf8(out, kReplacement);
            ++i;
        } else if (u == 0xC2 && p[i + 1] < 0xA0) {
            // C1 controls (U+0080 to U+009F): some terminals take U+009B for an escape sequence.
            escape(p[i + 1]);
            i += 2;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

}  // namespace verbarium::Text
