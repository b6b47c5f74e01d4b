#pragma once

#include <string>
#include <string_view>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform string.
class CFString : public CFType, public CFPropertyList {
  public:
    CFString(CFTypeRef ref, bool owned) : CFType(ref, owned, CFStringGetTypeID()) {}
    // A new string of text up to its first zero character. Text that is not valid UTF-8 gives a
    // null wrapper.
    explicit CFString(std::string_view text);

    CFTypeID ClassID() const override { return CFStringGetTypeID(); }
    CFTypeRef Reference() const override { return CFType::Reference(); }
    // The text (see StringValue).
    ::verbarium::Value VariantValue() const override;

    // The text in UTF-8 up to its first zero character; empty for a null wrapper.
    std::string StringValue() const;
    explicit operator std::string() const { return StringValue(); }
};

class CFMutableString : public CFString {
  public:
    CFMutableString(CFTypeRef ref, bool owned) : CFString(ref, owned) {}
    // An empty string; capacity is a hint.
    explicit CFMutableString(CFIndex capacity = 0);
    // A new string of text, as CFString does.
    explicit CFMutableString(std::string_view text);

    // Appends text up to its first zero character (invalid UTF-8 replaced by U+FFFD). Nothing
    // happens on a null wrapper.
    void Append(std::string_view text);
    // Unicode lower and upper case mapping, character by character ("ß" becomes "SS").
    void ToLowercase();
    void ToUppercase();
};

// The text of a platform string, up to its first zero character; "" for nil. Raises
// TypeMismatchException ("CFTypeRef &h<address> has unexpected type <type>.") for another kind.
std::string NotRetainedStringValue(CFTypeRef ref);
// The same conversion; the reference's count is left as it is.
std::string RetainedStringValue(CFTypeRef ref);

}  // namespace verbarium::CoreFoundation
