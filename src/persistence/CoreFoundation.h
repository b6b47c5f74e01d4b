#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "persistence/CFArray.h"
#include "persistence/CFBoolean.h"
#include "persistence/CFBundle.h"
#include "persistence/CFData.h"
#include "persistence/CFDate.h"
#include "persistence/CFDictionary.h"
#include "persistence/CFError.h"
#include "persistence/CFNull.h"
#include "persistence/CFNumber.h"
#include "persistence/CFString.h"
#include "persistence/CFType.h"
#include "persistence/CFURL.h"
#include "persistence/PlistObject.h"
#include "platform/FileItem.h"

// The property-list value bridge: the wrapper classes above, and the module functions that read
// property lists and build the values to store.
namespace verbarium::CoreFoundation {

// Reads a property-list file of either form (binary "bplist00" or XML). A file that is missing,
// empty, not a regular file (a folder, a FIFO), unreadable, or not a property list gives nullptr;
// nothing is raised for those and the reason is not kept. The root is wrapped with mutability 0.
[[nodiscard]] std::shared_ptr<CFPropertyList> NewCFPropertyList(const FileItem& file);
// As above; raises NilObjectException for a nil file item.
[[nodiscard]] std::shared_ptr<CFPropertyList> NewCFPropertyList(
    const std::shared_ptr<FileItem>& file);

// Parses bytes already in memory with the given mutability (0, 1 or 2, see CFType::NewObject).
// On success errorText is set to "" and the root's wrapper is returned; on failure errorText says
// what is wrong and where, and the result is nullptr. A root that is not a property-list value
// (a bare UID or null object) is a failure too. Raises NilObjectException for nil data.
[[nodiscard]] std::shared_ptr<CFPropertyList> NewCFPropertyList(const CFData* data, int mutability,
                                                                std::string& errorText);

// The platform's parser under the wrappers: the root with one count for the caller, or nullptr
// with errorText (an empty text "" on success). Chooses the form by the first bytes.
[[nodiscard]] CFTypeRef CFPropertyListCreateWithData(std::string_view bytes, int mutability,
                                                     std::string& errorText);
// A copy of a tree whose containers, strings and data are new objects (numbers, dates and the
// shared Booleans are immutable and shared). Returns one count for the caller; nil gives nil.
CFTypeRef CFPropertyListCreateDeepCopy(CFTypeRef root);

// Builders for values to store. The shared true or false object.
std::shared_ptr<CFBoolean> NewCFBoolean(bool value);
// A number stored as SInt64.
std::shared_ptr<CFNumber> NewCFNumber(std::int64_t value);
// A number stored as Float64.
std::shared_ptr<CFNumber> NewCFNumber(double value);
template <std::integral T>
requires(!std::same_as<T, bool>) std::shared_ptr<CFNumber> NewCFNumber(T value) {
    return NewCFNumber(static_cast<std::int64_t>(value));
}
// A string of text up to its first zero character; a null wrapper when text is not valid UTF-8.
std::shared_ptr<CFString> NewCFString(std::string_view text);

}  // namespace verbarium::CoreFoundation
