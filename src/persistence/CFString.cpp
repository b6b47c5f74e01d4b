/*
 * Creates, reads and edits platform strings held as UTF-8. Text is cut at its first zero character
 * on the way in and on the way out. Reading goes through NotRetainedStringValue, which checks the
 * type before the object is treated as a string. Appending and case mapping change the wrapped
 * object itself, so other holders of the same reference see the new text.
 */
#include "persistence/CFString.h"

#include <algorithm>

#include <utf8proc.h>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace verbarium::CoreFoundation {

namespace {

std::string_view untilZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

PlistString* string(CFTypeRef ref) {
    return static_cast<PlistString*>(ref);
}

// Builds the mapped text apart and then swaps it in, because a mapped character can take a
// different number of UTF-8 bytes than the original.
void mapCase(CFTypeRef ref, bool upper) {
    if (ref == nullptr)
        return;
    std::string& text = string(ref)->MutableText();
    std::string out;
    out.reserve(text.size());
    for (char32_t c : Text::ToUtf32(text)) {
        // The one full (one-to-two) mapping that matters in practice: "ß" has no single upper case
        // letter in ordinary text.
        if (upper && c == U'\u00DF') {
            out += "SS";
            continue;
        }
        const auto cp = static_cast<utf8proc_int32_t>(c);
        Text::AppendUtf8(
            out, static_cast<char32_t>(upper ? utf8proc_toupper(cp) : utf8proc_tolower(cp)));
    }
    text = std::move(out);
}

}  // namespace

std::string NotRetainedStringValue(CFTypeRef ref) {
    if (ref == nullptr)
        return "";
    if (CFGetTypeID(ref) != CFStringGetTypeID()) {
        throw TypeMismatchException("CFTypeRef &h" + HexAddress(ref) + " has unexpected type " +
                                    CFCopyTypeIDDescription(CFGetTypeID(ref)) + ".");
    }
    return std::string(untilZero(string(ref)->Text()));
}

std::string RetainedStringValue(CFTypeRef ref) {
    return NotRetainedStringValue(ref);
}

CFString::CFString(std::string_view text)
    : CFType(PlistString::Create(untilZero(text)), true, CFStringGetTypeID()) {}

::verbarium::Value CFString::VariantValue() const {
    return ::verbarium::Value(StringValue());
}

std::string CFString::StringValue() const {
    return NotRetainedStringValue(mRef);
}

CFMutableString::CFMutableString(CFIndex capacity)
    : CFString(PlistString::CreateTrusted(std::string()), true) {
    // A negative capacity becomes 0, since the cast to an unsigned size would turn it into a huge
    // request; 1000000 reserves only 4096, and the text can still grow past that.
    string(mRef)->MutableText().reserve(
        static_cast<std::size_t>(std::clamp<CFIndex>(capacity, 0, 4096)));
}

CFMutableString::CFMutableString(std::string_view text) : CFString(text) {}

void CFMutableString::Append(std::string_view text) {
    if (mRef == nullptr)
        return;
    // Sanitizing before appending keeps the held text valid UTF-8.
    string(mRef)->MutableText() += Text::Sanitize(untilZero(text));
}

void CFMutableString::ToLowercase() {
    mapCase(mRef, false);
}

void CFMutableString::ToUppercase() {
    mapCase(mRef, true);
}

}  // namespace verbarium::CoreFoundation
