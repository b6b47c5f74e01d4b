/*
 * Rewrites text into the form that searches compare, and tells whether a span of bytes stands as a
 * whole word. One left-to-right scan does the rewriting, with a recorder passed in that either
 * notes where each written piece came from or does nothing. White space and mnemonic markers are
 * held back until the next piece is written, so that a run becomes one space and a marker joins
 * its letter. AppendSearchForm makes a cheap byte scan first and skips the rewriting when that
 * finds nothing.
 */
#include "platform/SearchText.h"

#include <utf8proc.h>

#include "platform/Text.h"

namespace verbarium::SearchText {

namespace {

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlnum(unsigned char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

// Whether a letter starts at position i (ASCII or not).
bool letterAt(std::string_view text, std::size_t i) {
    // A marker that is the last byte of the text has no letter after it, so it is kept.
    if (i >= text.size())
        return false;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
        return isAsciiLetter(c);
    const char32_t cp = At(text, i);
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
    // The range test relies on utf8proc numbering its letter categories (LU, LL, LT, LM, LO) in a
    // row.
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

// What a three-byte sequence E2 80 xx (U+2000 to U+203F) is written as, or nullptr to keep it.
const char* generalPunctuation(unsigned char third) {
    switch (third) {
        case 0xA6:  // …
            return "...";
        case 0x98:  // ‘ ’ ‚ ‛ ′
        case 0x99:
        case 0x9A:
        case 0x9B:
        case 0xB2:
            return "'";
        case 0x9C:  // “ ” „ ‟ ″
        case 0x9D:
        case 0x9E:
        case 0x9F:
        case 0xB3:
            return "\"";
        case 0xAF:  // narrow no-break space
            return " ";
        default:
            // U+2000 to U+200A: the typographic spaces.
            return third >= 0x80 && third <= 0x8A ? " " : nullptr;
    }
}

}  // namespace

char32_t At(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return 0;
    utf8proc_int32_t cp = 0;
    const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                    static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
    return n > 0 ? static_cast<char32_t>(cp) : 0;
}

char32_t Before(std::string_view text, std::size_t at) {
    if (at == 0 || at > text.size())
        return 0;
    // Steps back over at most three continuation bytes to the lead byte: for "é" (C3 A9) and at =
    // 2, start goes from 1 to 0.
    std::size_t start = at - 1;
    while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    // Cutting the text at this position keeps the decoder from reading past it: a position in the
    // middle of "é" gives 0, not the whole character.
    return At(text.substr(0, at), start);
}

bool IsWordCharacter(char32_t c) {
    // The 0 that At and Before return at the ends of a text is no word character, so both ends
    // count as boundaries.
    if (c < 0x80)
        return isAsciiAlnum(static_cast<unsigned char>(c)) || c == '_';
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_NL:
        case UTF8PROC_CATEGORY_NO:
        case UTF8PROC_CATEGORY_PC:
            return true;
        default:
            return false;
    }
}

// May answer true for text that Normalise leaves alone, such as "©" (C2 A9), which shares its
// first byte with the no-break space. It must not answer false for text that would change, because
// AppendSearchForm then skips Normalise: a new rewrite in normalise needs its first byte listed
// here.
bool NeedsNormalising(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\t':
            case '\n':
            case '\v':
            case '\f':
            case '\r':
            case '&':
            case '_':
            case '~':
            case '(':
            case 0xC2:
            case 0xE2:
            case 0xE3:
                return true;
            case ' ':
                // A single space is written back as it is, so only a second one makes a
                // difference.
                if (i + 1 < text.size() && text[i + 1] == ' ')
                    return true;
                break;
            default:
                break;
        }
    }
    return false;
}

namespace {

// Notes nothing: the plain Normalise, which the compiler makes as fast as if it kept no record.
struct NoOrigins {
    void Put(std::size_t, std::size_t, std::size_t) {}
};

// Notes, for each piece written, the bytes of the text it stands for.
struct Origins {
    // A reference, so that the copy of this record that normalise takes still fills the caller's
    // vector.
    std::vector<Origin>& Pieces;
    void Put(std::size_t out, std::size_t in, std::size_t inEnd) {
        Pieces.push_back({out, in, inEnd});
    }
};

template <typename Record>
std::string normalise(std::string_view text, Record record) {
    std::string out;
    // No piece is longer than the bytes it replaces ("…" and "..." are both three), so this one
    // allocation is enough.
    out.reserve(text.size());
    // The white space not yet written (it is written as one space before what follows it, or at
    // the end), and a dropped mnemonic marker that belongs to the letter after it.
    bool pendingSpace = false;
    std::size_t spaceFrom = 0;
    std::size_t spaceTo = 0;
    std::size_t markerFrom = std::string_view::npos;
    // Only the first call of a run sets its start; later ones move its end. A dropped "(&F)" does
    // not end the run: in "a (&F) b" the two spaces become one, with the origin [1, 7).
    auto space = [&](std::size_t from, std::size_t to) {
        if (!pendingSpace)
            spaceFrom = from;
        spaceTo = to;
        pendingSpace = true;
    };
    auto writeSpace = [&] {
        record.Put(out.size(), spaceFrom, spaceTo);
        out += ' ';
        pendingSpace = false;
    };
    // The held-back space goes out first, which keeps the pieces in order. A held-back marker then
    // moves the start of the piece: in "&File" the "F" gets the origin [0, 2).
    auto put = [&](std::string_view piece, std::size_t from, std::size_t to) {
        if (pendingSpace)
            writeSpace();
        record.Put(out.size(), markerFrom == std::string_view::npos ? from : markerFrom, to);
        markerFrom = std::string_view::npos;
        out += piece;
    };
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            space(i, i + 1);
            ++i;
        } else if (c == '(' && i + 3 < n && text[i + 1] == '&' &&
                   isAsciiAlnum(static_cast<unsigned char>(text[i + 2])) && text[i + 3] == ')') {
            // "ファイル(&F)": the access key of a menu written in a script without that letter.
            i += 4;
        } else if (c == '&' && i + 1 < n && text[i + 1] == '&') {
            // Tested before the single marker, and both bytes are consumed, so the second "&" is
            // not taken for the marker of a letter after it.
            put("&", i, i + 2);
            i += 2;
        } else if ((c == '&' || c == '_' || c == '~') && letterAt(text, i + 1)) {
            // Also reached from "(&File)": the test for a whole "(&X)" fails there, so the
            // brackets stay and only the "&" goes.
            if (markerFrom == std::string_view::npos)
                markerFrom = i;
            ++i;
        } else if (c == 0xC2 && i + 1 < n && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            space(i, i + 2);
            i += 2;
        } else if (c == 0xE2 && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const char* written = generalPunctuation(static_cast<unsigned char>(text[i + 2]));
            if (written && written[0] == ' ') {
                // Typographic spaces join the pending run instead of being put, so that they merge
                // with plain spaces beside them.
                space(i, i + 3);
            } else if (written) {
                put(written, i, i + 3);
            } else {
                put(text.substr(i, 3), i, i + 3);
            }
            i += 3;
        } else if (c == 0xE3 && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   static_cast<unsigned char>(text[i + 2]) == 0x80) {
            space(i, i + 3);  // ideographic space
            i += 3;
        } else {
            // A character whole, so that a piece never ends inside one.
            std::size_t end = i + 1;
            // Nothing is validated here: a stray continuation byte or a sequence cut short is
            // copied as it stands.
            if (c >= 0xC0) {
                while (end < n && end - i < 4 &&
                       (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                    ++end;
            }
            put(text.substr(i, end - i), i, end);
            i = end;
        }
    }
    // White space at the end is not trimmed but written as one space, like any other run.
    if (pendingSpace)
        writeSpace();
    return out;
}

}  // namespace

std::string Normalise(std::string_view text) {
    return normalise(text, NoOrigins{});
}

std::string Normalise(std::string_view text, std::vector<Origin>& origins) {
    origins.clear();
    return normalise(text, Origins{origins});
}

bool BoundedAsWord(std::string_view text, std::size_t begin, std::size_t end) {
    if (begin == end)
        return true;
    // An end fails only when there are word characters on both sides of it. For "art" in "start",
    // "t" comes before and "a" begins the span, so the result is false.
    const bool startOk = !IsWordCharacter(At(text, begin)) || !IsWordCharacter(Before(text, begin));
    const bool endOk = !IsWordCharacter(Before(text, end)) || !IsWordCharacter(At(text, end));
    return startOk && endOk;
}

void AppendSearchForm(std::string& out, std::string_view text, bool normalise, bool fold) {
    // Declared outside the if because text may point into it until the last append.
    std::string normal;
    if (normalise && NeedsNormalising(text)) {
        normal = Normalise(text);
        text = normal;
    }
    if (fold)
        Text::FoldAppend(out, text);
    else
        out += text;
}

}  // namespace verbarium::SearchText
