#pragma once

#include <memory>
#include <string_view>

#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "platform/Value.h"

// The readers for resource files that are property lists: a .strings file stored as a binary
// property list, and a compiled interface file (a keyed archive). Both return nullptr when the file
// cannot be read or parsed as a property list. Read tolerantly, the dictionaries returned compare
// keys exactly, as the property list's own do.
namespace verbarium::PlistReaders {

// The root dictionary of the property list in bytes read from file (which is only named by an
// exception and may be null), as the property list holds it; nullptr when the bytes cannot be
// parsed. A root of another kind raises IllegalCastException. tolerant: bytes that are not a
// property list raise CustomException (the parser's reason, file, false) instead, so that the
// reason can be reported.
std::shared_ptr<Dictionary> PlistStrings(std::string_view bytes,
                                         const std::shared_ptr<FileItem>& file, bool tolerant);

// The root dictionary of a property list of either form held in bytes. Bytes that are not a
// property list raise CustomException (the parser's reason, file, false); a root of another kind
// IllegalCastException. `file` is only carried by the exception and may be null.
std::shared_ptr<Dictionary> ParsePlistStrings(std::string_view bytes,
                                              const std::shared_ptr<FileItem>& file);

// The user-visible strings of a keyed archive. Each archived object with both an "NS.string" and an
// "NSDev" field marks an entry: the first string directly after it in "$objects" is the key, the
// next string the value; anything else in between cancels the entry. A later value for a key
// replaces an earlier one. A root that is not a dictionary raises IllegalCastException, a root
// without "$objects" KeyNotFoundException, an "$objects" that is not an array
// TypeMismatchException. Reads bytes already read from file (which may be null); nullptr when
// they cannot be parsed, unless tolerant, which raises as PlistStrings does.
std::shared_ptr<Dictionary> NibStrings(std::string_view bytes,
                                       const std::shared_ptr<FileItem>& file, bool tolerant);
// The same walk over an archive already converted to values; keys: how the dictionary returned
// compares its keys.
std::shared_ptr<Dictionary> NibStringsFromRoot(
    const Value& root, Dictionary::KeyCase keys = Dictionary::KeyCase::Ignored);

}  // namespace verbarium::PlistReaders
