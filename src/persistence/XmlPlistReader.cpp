/*
 * Turns the bytes of an XML property list into a tree of Plist objects, using pugixml for the
 * markup. ReadXmlPlist checks the declared encoding on the raw bytes, loads the document, finds
 * the single value and hands it to parseValue, which calls itself for containers and a leaf parser
 * for the rest. Elements that carry text get it from leafText, where references are decoded and
 * UTF-8 is checked. Faults travel as ParseError exceptions, which ReadXmlPlist catches and turns
 * into errorText and a null result.
 */
#include "persistence/XmlPlistReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <pugixml.hpp>

#include "platform/Base64.h"
#include "platform/DateTime.h"
#include "platform/Text.h"
#include "support/TextPosition.h"

namespace verbarium::CoreFoundation {

namespace {

struct ParseError {
    std::string message;
    // Where in the text the fault is, in bytes; -1 when nowhere in particular.
    std::ptrdiff_t offset = -1;
};

// Callers rely on this never returning: parseInteger leaves digit unset in its failing branch, the
// error cases in parseData have no break, and parseValue ends on a call to it without a return.
[[noreturn]] void fail(const pugi::xml_node& node, const std::string& what) {
    throw ParseError{what, node.offset_debug()};
}

// The message of e for a reader: one line of valid UTF-8, with the line and column of the
// fault where the text is UTF-8 (the parser's offsets count bytes of the text it converted to).
std::string describe(const ParseError& e, std::string_view bytes) {
    std::string message = Text::EscapeControls(e.message);
    if (e.offset < 0)
        return message;
    // UTF-16 shows by a byte order mark or by a zero in the first two bytes, since "<" is stored
    // as 3C 00 or 00 3C. The offset cannot index bytes then, because pugixml counted it in its
    // converted copy.
    const bool utf16 = bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE") ||
                       (bytes.size() >= 2 && (bytes[0] == 0 || bytes[1] == 0));
    if (utf16)
        return message + " (at offset " + std::to_string(e.offset) + ")";
    return message + " (" + PositionText(bytes, static_cast<std::size_t>(e.offset)) + ")";
}

bool isBlank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    }
    return true;
}

bool isText(const pugi::xml_node& n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

std::string elementName(const pugi::xml_node& n) {
    return std::string("<") + n.name() + ">";
}

// Character data with its references decoded: the five predefined entities and numeric
// character references. Anything else after "&" is an error (the parser leaves references alone,
// so that a stray "&" or an undeclared entity cannot slip through as text).
void appendDecoded(std::string& out, const pugi::xml_node& node) {
    const std::string_view text = node.value();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t semicolon = text.find(';', i);
        // A reference must close within 12 bytes of its "&"; "&#x10FFFF;" closes at 9. Without the
        // limit, a plain "&" would pair with a semicolon far on in the text and be reported with
        // everything between as its name.
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            fail(node, "a stray \"&\" in the text");
        }
        const std::string_view name = text.substr(i + 1, semicolon - i - 1);
        i = semicolon;
        if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() > 1 && name[0] == '#') {
            // "&#x41;" gives the digits "41" in base 16, which is 65 or "A"; "&#65;" gives the
            // same in base 10. Only a small x marks hexadecimal, so "&#X41;" fails in from_chars.
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto res =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // from_chars stops at the first character that is not a digit, so the test on res.ptr
            // is what refuses "&#12a;". Control characters such as 1 pass, which the writer needs
            // for the references it writes when its policy is not Refuse.
            if (digits.empty() || res.ec != std::errc() ||
                res.ptr != digits.data() + digits.size() || code == 0 || code > 0x10FFFF ||
                (code >= 0xD800 && code <= 0xDFFF)) {
                fail(node, "the character reference \"&" + std::string(name) + ";\" is not valid");
            }
            Text::AppendUtf8(out, static_cast<char32_t>(code));
        } else {
            fail(node, "the entity \"&" + std::string(name) + ";\" is not defined");
        }
    }
}

// The text content of a leaf element (character data and CDATA sections, no child elements).
std::string leafText(const pugi::xml_node& element) {
    // Pieces are joined in document order. An "&" in a CDATA section is plain text, so only
    // node_pcdata children go through appendDecoded. An empty element gives an empty string.
    std::string text;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata) {
            appendDecoded(text, child);
        } else if (child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            fail(child,
                 "unexpected element " + elementName(child) + " inside " + elementName(element));
        }
    }
    if (!Text::IsValidUtf8(text))
        fail(element, elementName(element) + " holds invalid UTF-8");
    return text;
}

// The parser reads UTF-8, UTF-16, UTF-32 and Latin-1; a document that declares another encoding
// would be read as the wrong text, so it is refused.
void checkDeclaredEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (!bytes.starts_with("<?xml"))
        return;
    const std::string_view decl = bytes.substr(0, bytes.find("?>"));
    std::size_t pos = decl.find("encoding");
    if (pos == std::string_view::npos)
        return;
    // Steps over the 8 letters of "encoding", then over the equals sign and blanks to the opening
    // quote. A declaration without a quoted value raises no error here.
    pos += 8;
    while (pos < decl.size() && (decl[pos] == ' ' || decl[pos] == '=' || decl[pos] == '\t'))
        ++pos;
    if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\''))
        return;
    const std::size_t close = decl.find(decl[pos], pos + 1);
    if (close == std::string_view::npos)
        return;
    std::string name(decl.substr(pos + 1, close - pos - 1));
    for (char& c : name)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    for (const char* known : {"utf-8", "utf8", "us-ascii", "ascii", "utf-16", "utf-16be",
                              "utf-16le", "iso-8859-1", "iso8859-1", "latin1", "latin-1"}) {
        if (name == known)
            return;
    }
    throw ParseError{"the declared encoding \"" +
                     std::string(decl.substr(pos + 1, close - pos - 1)) + "\" is not supported"};
}

// Returns a view into the caller's characters, so they must outlive the result; the number and
// date parsers keep them in raw, which also lets messages quote the text untrimmed.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

CFTypeRef parseInteger(const pugi::xml_node& element) {
    const std::string raw = leafText(element);
    std::string_view s = trimmed(raw);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    unsigned base = 10;
    // The sign is already gone, so "-0x10" is read as -16. A bare "0x" is too short for this
    // branch, stays decimal and fails at the "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        fail(element, "<integer> holds \"" + raw + "\", not an integer");
    // Accumulate in 128 bits: values up to 2^64 - 1 occur in real files.
    constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(1) << 127;
    unsigned __int128 magnitude = 0;
    for (char c : s) {
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            fail(element, "<integer> holds \"" + raw + "\", not an integer");
        }
        if (digit >= base)
            fail(element, "<integer> holds \"" + raw + "\", not an integer");
        magnitude = magnitude * base + digit;
        if (magnitude > kLimit)
            fail(element, "<integer> " + raw + " is too large");
    }
    if (!negative && magnitude == kLimit)
        fail(element, "<integer> " + raw + " is too large");
    // Negating 2^127 directly would overflow, so it is computed as -(2^127 - 1) - 1. For "-0" the
    // unsigned subtraction wraps to all ones, which casts to -1, and 1 - 1 gives 0.
    const __int128 value =
        negative ? -static_cast<__int128>(magnitude - 1) - 1 : static_cast<__int128>(magnitude);
    if (value >= std::numeric_limits<std::int64_t>::min() &&
        value <= std::numeric_limits<std::int64_t>::max()) {
        return PlistNumber::Create(kCFNumberSInt64Type, static_cast<std::int64_t>(value));
    }
    return PlistNumber::CreateSInt128(value);
}

// Only a is lower-cased, so b must be given in lower case, as the words in parseReal are.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        if (x != b[i])
            return false;
    }
    return true;
}

CFTypeRef parseReal(const pugi::xml_node& element) {
    const std::string raw = leafText(element);
    std::string_view s = trimmed(raw);
    const double inf = std::numeric_limits<double>::infinity();
    if (equalsIgnoringCase(s, "nan")) {
        return PlistNumber::Create(kCFNumberFloat64Type, std::numeric_limits<double>::quiet_NaN());
    }
    // The lists include "+infinity" and "-infinity", the spellings realText in the writer
    // produces, so infinities survive a round trip.
    for (const char* word : {"inf", "+inf", "infinity", "+infinity"}) {
        if (equalsIgnoringCase(s, word))
            return PlistNumber::Create(kCFNumberFloat64Type, inf);
    }
    for (const char* word : {"-inf", "-infinity"}) {
        if (equalsIgnoringCase(s, word))
            return PlistNumber::Create(kCFNumberFloat64Type, -inf);
    }
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // An out-of-range result passes this test, since from_chars still moves res.ptr past the
    // number it matched: "1e999" reaches the branch below, while "1.5x" stops at the "x" and
    // fails.
    if (s.empty() || res.ec == std::errc::invalid_argument || res.ptr != s.data() + s.size()) {
        fail(element, "<real> holds \"" + raw + "\", not a number");
    }
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow goes to infinity, underflow to zero, as the usual text conversions do.
        value = std::strtod(std::string(s).c_str(), nullptr);
    }
    return PlistNumber::Create(kCFNumberFloat64Type, value);
}

// "YYYY[-MM[-DD[THH[:MM[:SS]]]]]Z", in UTC.
CFTypeRef parseDate(const pugi::xml_node& element) {
    const std::string raw = leafText(element);
    const std::string_view s = trimmed(raw);
    // Parts left out of the text keep these defaults: "2004-10Z" fills year and month, and the
    // rest stays day 1 at 00:00:00.
    int fields[6] = {0, 1, 1, 0, 0, 0};
    static const int widths[6] = {4, 2, 2, 2, 2, 2};
    static const char separators[6] = {0, '-', '-', 'T', ':', ':'};
    std::size_t pos = 0;
    int count = 0;
    auto bad = [&]() { fail(element, "<date> holds \"" + raw + "\", not an ISO 8601 date"); };
    while (count < 6) {
        if (count > 0) {
            // A missing or different separator ends the loop without an error, and the check for
            // the final "Z" decides. In "2004-10Z" the third pass finds "Z" where "-" would be and
            // stops with pos on it.
            if (pos >= s.size() || s[pos] != separators[count])
                break;
            ++pos;
        }
        if (pos + static_cast<std::size_t>(widths[count]) > s.size())
            bad();
        int v = 0;
        for (int i = 0; i < widths[count]; ++i) {
            const char c = s[pos++];
            if (c < '0' || c > '9')
                bad();
            v = v * 10 + (c - '0');
        }
        fields[count++] = v;
    }
    // The length test comes first, so s[pos] is read only when exactly one character is left. Text
    // after the "Z" fails here too.
    if (count == 0 || pos + 1 != s.size() || s[pos] != 'Z')
        bad();
    if (fields[0] < 1 ||
        !DateTime::ValidFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5])) {
        bad();
    }
    const DateTime utc(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], 0);
    // Moves the count from the 1904 epoch to the Core Foundation one, the start of 2001 in UTC.
    // writeValue adds the same constant back.
    return PlistDate::Create(utc.UtcSeconds1904() - kCFAbsoluteTimeIntervalSince1904);
}

CFTypeRef parseData(const pugi::xml_node& element) {
    Base64::Problem problem = Base64::Problem::None;
    const std::string bytes = Base64::DecodeStrict(leafText(element), problem);
    switch (problem) {
        case Base64::Problem::None:
            break;
        case Base64::Problem::NotBase64:
            fail(element, "<data> holds a character that is not Base64");
        case Base64::Problem::TextAfterPadding:
            fail(element, "<data> holds Base64 text after its padding");
        case Base64::Problem::Truncated:
            fail(element, "<data> holds truncated Base64 text");
    }
    return PlistData::Create(bytes);
}

// Blanks between the tags are accepted, so a true element may be split over two lines.
void expectEmpty(const pugi::xml_node& element) {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element || (isText(child) && !isBlank(child.value()))) {
            fail(element, elementName(element) + " must be empty");
        }
    }
}

// The next element child from child on, skipping white space; other text is an error.
pugi::xml_node nextElement(pugi::xml_node child, const pugi::xml_node& parent) {
    // child may be null, as it is for an empty parent or after the last sibling; the result is
    // then a null node, which ends the loops in parseValue. parent serves the messages only.
    for (; child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return child;
        if (isText(child) && !isBlank(child.value())) {
            fail(child, parent.type() == pugi::node_document
                            ? std::string("unexpected text outside the root element")
                            : "unexpected text inside " + elementName(parent));
        }
    }
    return child;
}

OwnedRef parseValue(const pugi::xml_node& element, int depth) {
    const std::string_view name = element.name();
    if (name == "dict" || name == "array") {
        // Checking before the recursion bounds the stack. The root value has depth 0, so
        // containers may sit at depths 0 to kMaxPlistDepth - 1, and a leaf may sit one deeper.
        if (depth >= kMaxPlistDepth) {
            fail(element,
                 "containers are nested deeper than " + std::to_string(kMaxPlistDepth) + " levels");
        }
    }
    if (name == "dict") {
        OwnedRef dict(PlistDictionary::Create());
        auto* d = static_cast<PlistDictionary*>(dict.Get());
        for (pugi::xml_node k = nextElement(element.first_child(), element); k;
             k = nextElement(k.next_sibling(), element)) {
            if (std::string_view(k.name()) != "key") {
                fail(k, "expected <key> in <dict>, found " + elementName(k));
            }
            OwnedRef key(PlistString::CreateTrusted(leafText(k)));
            const pugi::xml_node v = nextElement(k.next_sibling(), element);
            if (!v)
                fail(k, "<key> without a value in <dict>");
            // Two keys in a row mean the first has no value. Without this test parseValue would
            // report the second as a key outside a dictionary.
            if (std::string_view(v.name()) == "key")
                fail(v, "<key> without a value in <dict>");
            OwnedRef value = parseValue(v, depth + 1);
            d->SetUnchecked(key.Get(), value.Get());
            // Makes the value the current node, so the loop's step looks for the next key after
            // it. With the children key, string, key, integer, the body runs for the first and the
            // third.
            k = v;
        }
        return dict;
    }
    if (name == "array") {
        OwnedRef array(PlistArray::Create());
        auto* a = static_cast<PlistArray*>(array.Get());
        for (pugi::xml_node v = nextElement(element.first_child(), element); v;
             v = nextElement(v.next_sibling(), element)) {
            OwnedRef value = parseValue(v, depth + 1);
            a->AppendUnchecked(value.Get());
        }
        return array;
    }
    if (name == "string")
        return OwnedRef(PlistString::CreateTrusted(leafText(element)));
    if (name == "integer")
        return OwnedRef(parseInteger(element));
    if (name == "real")
        return OwnedRef(parseReal(element));
    if (name == "true" || name == "false") {
        expectEmpty(element);
        return OwnedRef(name == "true" ? kCFBooleanTrue() : kCFBooleanFalse());
    }
    if (name == "date")
        return OwnedRef(parseDate(element));
    if (name == "data")
        return OwnedRef(parseData(element));
    if (name == "key")
        fail(element, "<key> outside a <dict>");
    fail(element, "unknown element " + elementName(element));
}

}  // namespace

CFTypeRef ReadXmlPlist(std::string_view bytes, std::string& errorText) {
    try {
        checkDeclaredEncoding(bytes);
        pugi::xml_document doc;
        // References are decoded here (appendDecoded), not by the parser.
        const unsigned options = pugi::parse_cdata | pugi::parse_eol | pugi::parse_ws_pcdata;
        // parse_ws_pcdata keeps text made only of blanks, without which a string holding one space
        // would be read as empty; it also brings in the blank nodes that nextElement skips.
        // parse_eol turns CR LF and a lone CR into LF. Comments and processing instructions get no
        // nodes under these options.
        const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), options);
        if (!result) {
            throw ParseError{result.description(), result.offset};
        }
        const pugi::xml_node root = nextElement(doc.first_child(), doc);
        if (!root)
            throw ParseError{"there is no root element"};
        if (const pugi::xml_node extra = nextElement(root.next_sibling(), doc)) {
            fail(extra, "a second root element " + elementName(extra));
        }
        // Without a plist element around it, the root itself is the value. parseValue does not
        // know plist, so a nested one fails there.
        pugi::xml_node value = root;
        if (std::string_view(root.name()) == "plist") {
            value = nextElement(root.first_child(), root);
            if (!value)
                fail(root, "<plist> holds no value");
            if (const pugi::xml_node extra = nextElement(value.next_sibling(), root)) {
                fail(extra, "<plist> holds more than one value");
            }
        }
        OwnedRef parsed = parseValue(value, 0);
        // Cleared only once parsing has succeeded. Detach then gives up the count that OwnedRef
        // held, and it passes to the caller.
        errorText.clear();
        return parsed.Detach();
    } catch (const ParseError& e) {
        // Only ParseError becomes a message; other exceptions, such as std::bad_alloc, pass
        // through to the caller.
        errorText = "XML property list: " + describe(e, bytes) + ".";
        return nullptr;
    }
}

}  // namespace verbarium::CoreFoundation
