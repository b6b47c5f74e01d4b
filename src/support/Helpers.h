#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Value.h"
#include "support/PreciseDate.h"

namespace verbarium {
class FileItem;
}

namespace verbarium::StringUtils {

// True when text ends in suffix, letter case ignored. Counts characters, not bytes; the whole text
// is compared when it is shorter than the suffix, and an empty suffix always matches.
bool EndsIn(std::string_view text, std::string_view suffix);

}  // namespace verbarium::StringUtils

namespace verbarium::Files {

// The name without its last "." and what follows: "a.b.c" gives "a.b", "name." gives "name".
// A name without a dot, or whose only dot is its first character (".DS_Store"), comes back
// unchanged.
std::string NameWithoutExtension(std::string_view name);
// The same rule applied to the item's name; a null item raises NilObjectException.
std::string NameWithoutExtension(const std::shared_ptr<FileItem>& file);

// path made absolute (against the working folder) and lexically normal, without a slash at the
// end: one spelling for one place, as the cache and the working set compare paths. A path that
// cannot be made absolute is only normalised.
std::string AbsolutePath(const std::filesystem::path& path);

}  // namespace verbarium::Files

namespace verbarium::Helpers {

// The current time, to the microsecond.
PreciseDate Now();

// The one-character string made of a tab (character 9).
const std::string& TAB();

// Each value in its ordinary text form, in order. Nil gives an empty list.
std::vector<std::string> StringValues(const std::vector<Value>& values);
std::vector<std::string> StringValues(const std::shared_ptr<Array>& values);

// Sets the time of day to 00:00:00, keeping the date. Only the whole-second fields are touched: a
// PreciseDate keeps its microseconds (PreciseDate::ClearTime clears those too).
void ClearTime(DateTime& date);
// True when hour, minute and second are all 0.
bool IsClearedTime(const DateTime& date);

// The file item for a POSIX path; the item need not exist.
[[nodiscard]] std::shared_ptr<FileItem> GetFolderItemFromPOSIXPath(const std::string& path);
// The item's POSIX path; a null item raises NilObjectException.
std::string POSIXPath(const std::shared_ptr<FileItem>& file);

}  // namespace verbarium::Helpers
