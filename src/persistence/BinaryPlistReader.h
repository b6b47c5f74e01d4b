#pragma once

#include <string>
#include <string_view>

#include "persistence/PlistObject.h"
#include "platform/Dictionary.h"

namespace verbarium::CoreFoundation {

// Reads the binary property-list form ("bplist00"). Every size, offset, count and object reference
// is checked against the bytes before it is used, containers nest at most kMaxPlistDepth levels,
// and an object that contains itself is refused, so that no input can crash the reader, make it
// loop or allocate more than a small multiple of its size. Dictionary keys must be strings, texts
// valid ASCII or UTF-16, dates finite and within the years 1 to 9999; sets are read as arrays.
// Integers of 1 to 8 bytes become SInt64 numbers, 16-byte integers SInt128 numbers, reals keep
// their 32- or 64-bit storage type.
// Returns the root with one count for the caller, or nullptr with errorText saying what is wrong
// and where.
[[nodiscard]] CFTypeRef ReadBinaryPlist(std::string_view bytes, std::string& errorText);

// Whether ReadBinaryPlist's errorText refuses the bytes for the memory their references would
// take (shared texts or containers repeated beyond a multiple of the file's size), not for a fault.
[[nodiscard]] bool IsOverBudget(std::string_view errorText);

// The shortcut for the usual strings file: a root dictionary whose keys and values are all strings,
// no two keys alike, is read straight into out, as converting ReadBinaryPlist's tree to values
// would give it (texts cut at a zero character). Returns false for any other root, repeated keys
// or any fault, and the caller then reads the bytes with ReadBinaryPlist, which settles repeats
// and says what is wrong.
[[nodiscard]] bool ReadBinaryStringTable(std::string_view bytes, Dictionary& out);

}  // namespace verbarium::CoreFoundation
