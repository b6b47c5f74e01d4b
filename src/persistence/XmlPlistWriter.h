#pragma once

#include <string>

#include "persistence/PlistObject.h"

namespace verbarium::CoreFoundation {

// What the writer does with text that an XML 1.0 document cannot hold (control characters other
// than tab, line feed and carriage return, U+FFFE, U+FFFF, bytes that are not UTF-8).
enum class XmlPlistText {
    // Raise UnsupportedFormatException naming the character and the key: a file meant to last
    // (the preferences) is never written with a value quietly changed, nor as a document other
    // tools reject.
    Refuse,
    // Only for text handed straight to our own reader (which takes them back): control characters
    // as character references, text up to a zero character, anything else as U+FFFD.
    CharacterReferences,
};

// The XML property-list form of a tree: the XML declaration, the plist DOCTYPE, a "plist" root of
// version "1.0", one element per line indented with tabs, markup characters escaped (XmlText).
// Reals are written so that they read back as the same double (32-bit floats as the double they
// hold); dates in UTC with whole seconds, which is all the form holds.
// Raises UnsupportedFormatException when the tree holds something the form cannot hold (null, URL,
// UID, error or bundle objects, a dictionary key that is not a string, a date outside the years
// 1 to 9999, text as policy says) or nests deeper than kMaxPlistDepth levels, and
// NilObjectException for a nil root.
std::string WriteXmlPlist(CFTypeRef root, XmlPlistText policy = XmlPlistText::Refuse);

}  // namespace verbarium::CoreFoundation
