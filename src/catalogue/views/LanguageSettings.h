#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Dictionary.h"
#include "support/Tuple.h"

// The language settings shared by the window, its language dialog and the command-line tool: the
// preference keys, their defaults, and the rules for splitting and ordering codes.
namespace verbarium::LanguageSettings {

inline constexpr const char* kBaseCode = "Base code";
inline constexpr const char* kSearchCode = "Search code";
inline constexpr const char* kTargetCodes = "Target codes";
inline constexpr const char* kImportsAtLaunch = "Imports at launch";
inline constexpr const char* kTolerantImport = "Tolerant import";

inline constexpr const char* kDefaultBaseCode = "en";
inline constexpr const char* kDefaultSearchCode = "en";
std::vector<std::string> DefaultTargetCodes();
std::vector<std::string> DefaultImportsAtLaunch();
// DefaultImportsAtLaunch, then the system folders of translations that exist on this computer
// (LinuxSources::SystemFolders): the imports of a new preference file.
std::vector<std::string> DefaultImportsAtLaunchOnThisComputer();

// Splits typed codes: trimmed, commas become spaces, one pass turns double spaces into single ones,
// split at spaces, blank parts dropped. Order and letter case are kept; nothing is de-duplicated.
std::vector<std::string> CleanupCodes(const std::string& text);

// The codes a stored "Target codes" value holds: an array of codes, or a text typed into the file
// by hand (split as CleanupCodes does); empty for nothing stored or a value of another kind, which
// the caller reads as the defaults without writing over what the user stored.
std::vector<std::string> StoredTargetCodes(const Value& stored);

// A set of codes: each code a key (letter case ignored) mapped to true.
std::shared_ptr<Dictionary> ToBoolDict(const std::vector<std::string>& codes);

// The target filter for typed or stored codes: nullptr (every language) when one of them is "*",
// else the set of the codes as catalogues file them (LanguageCodes::Normalise: "pt-PT" is pt_PT).
std::shared_ptr<Dictionary> TargetSet(const std::vector<std::string>& codes);

// Orders translations for display: the search language first, then ascending language codes; rows
// of one language keep their order.
void SortTranslations(std::vector<Tuple>& rows, const std::string& searchCode);

}  // namespace verbarium::LanguageSettings
