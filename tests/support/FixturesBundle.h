#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Builders for application bundles in a temporary folder.
namespace verbarium::fixtures {

// One text .strings file: its entries in order, written as "key" = "value"; with a comment line
// first.
std::string StringsText(const std::vector<std::pair<std::string, std::string>>& entries);

// Writes Name.app/Contents/Resources (and an Info.plist) under parent; returns the bundle's path.
std::filesystem::path MakeBundle(const std::filesystem::path& parent, const std::string& name);

// Writes <bundle>/Contents/Resources/<lproj>/<file> with the given bytes; returns the file's path.
std::filesystem::path AddResource(const std::filesystem::path& bundle, const std::string& lproj,
                                  const std::string& file, const std::string& bytes);

}  // namespace verbarium::fixtures
