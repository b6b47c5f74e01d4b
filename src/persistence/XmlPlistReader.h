#pragma once

#include <string>
#include <string_view>

#include "persistence/PlistObject.h"

namespace verbarium::CoreFoundation {

// Reads the XML property-list form: a "plist" root holding one value (a bare value element as the
// root is read too), with the elements dict (key/value pairs), array, key, string, integer (decimal
// or 0x hexadecimal), real (also nan and infinities), true, false, date (ISO 8601 in UTC,
// "2004-10-26T10:33:33Z") and data (Base64). Anything else — an unknown element, text where an
// element belongs, a key without a value, a malformed number, date or Base64 text, an undefined
// entity or stray "&", text that is not valid in its encoding, a declared encoding other than
// UTF-8, UTF-16 or Latin-1, or containers nested deeper than kMaxPlistDepth levels — fails.
// Integers become SInt64 numbers (SInt128 beyond 64 bits), reals Float64 numbers.
// Returns the root with one count for the caller, or nullptr with errorText saying what is wrong
// and where.
CFTypeRef ReadXmlPlist(std::string_view bytes, std::string& errorText);

}  // namespace verbarium::CoreFoundation
