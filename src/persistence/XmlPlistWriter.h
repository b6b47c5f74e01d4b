#pragma once

#include <string>

#include "persistence/PlistObject.h"

namespace verbarium::CoreFoundation {

// The XML property-list form of a tree: the XML declaration, the plist DOCTYPE, a "plist" root of
// version "1.0", one element per line indented with tabs, markup characters and control characters
// escaped. Reals are written so that they read back as the same double (32-bit floats as the double
// they hold); dates in UTC with whole seconds, which is all the form holds. A zero character cannot
// appear in XML: a string holding one is written up to that character.
// Raises UnsupportedFormatException when the tree holds something the form cannot hold (null, URL,
// UID, error or bundle objects, a dictionary key that is not a string, a date outside the years
// 1 to 9999) or nests
// deeper than kMaxPlistDepth levels, and NilObjectException for a nil root.
std::string WriteXmlPlist(CFTypeRef root);

}  // namespace verbarium::CoreFoundation
