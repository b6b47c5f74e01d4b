#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Builders for application bundles in a temporary folder.
namespace verbarium {
class TranslatedApps;
class Tuple;
}  // namespace verbarium

namespace verbarium::fixtures {

// The names of the registry's catalogues, in import order.
std::vector<std::string> AppNames(const TranslatedApps& apps);
// Each result row as one line of its elements joined by "|", so that a difference shows which one.
std::vector<std::string> RowLines(const std::vector<Tuple>& rows);

using StringEntries = std::vector<std::pair<std::string, std::string>>;

// One text .strings file: its entries in order, written as "key" = "value"; with a comment line
// first.
std::string StringsText(const StringEntries& entries);

// A .strings file stored as a binary property list: a root dictionary of key to text, in order.
std::string StringsBinary(const StringEntries& entries);

// A compiled interface (a keyed archive in binary form) from which the interface reader takes the
// given entries: each one is an object with "NS.string" and "NSDev" fields followed by the key and
// the text, and a number after them.
std::string NibArchive(const StringEntries& entries);

// A localization table: "LocProvenance" lists the codes given in provenance (in order), and the
// root holds each language of languages as a dictionary of key to text.
std::string Loctable(const std::vector<std::string>& provenance,
                     const std::vector<std::pair<std::string, StringEntries>>& languages);

// Writes Name.app/Contents/Resources (and an Info.plist) under parent; returns the bundle's path.
std::filesystem::path MakeBundle(const std::filesystem::path& parent, const std::string& name);

// Writes <bundle>/Contents/Resources/<lproj>/<file> with the given bytes; returns the file's path.
std::filesystem::path AddResource(const std::filesystem::path& bundle, const std::string& lproj,
                                  const std::string& file, const std::string& bytes);

// Writes <bundle>/Contents/Resources/<file> (a localization table, for one) with the given bytes.
std::filesystem::path AddTopResource(const std::filesystem::path& bundle, const std::string& file,
                                     const std::string& bytes);

// Every regular file under root (symbolic links not followed) with its bytes and modification
// time, for checking that something was only read.
struct FileSnapshot {
    std::string bytes;
    std::filesystem::file_time_type modified;
    friend bool operator==(const FileSnapshot&, const FileSnapshot&) = default;
};
std::map<std::filesystem::path, FileSnapshot> SnapshotTree(const std::filesystem::path& root);

// Removes (writable false) or restores the write permission of root and everything under it.
void SetTreeWritable(const std::filesystem::path& root, bool writable);

}  // namespace verbarium::fixtures
