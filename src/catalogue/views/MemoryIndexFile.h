#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/search/FuzzyIndex.h"
#include "catalogue/search/WordingIndex.h"

namespace verbarium {

// The indexes of a translation memory kept in the catalogue cache's folder, one file per search
// language, so that the first lookup after a relaunch reads them instead of making them again.
//
// A file is known by the fingerprint of what its indexes were made of: every indexed table's
// application, language, name, way of reading (values, or keys alone) and entries, key and value.
// A file of another fingerprint is not used (and is replaced once the new indexes are made), nor
// one that fails its checks: the header's magic, version, length and checksum, then every count
// and every list checked against the tables it is for (WordingIndex::Adopt, FuzzyIndex::Adopt).
// The file is written as the catalogue cache writes its own (AtomicFile::WriteOwn), and read
// without following a link or waiting on a pipe put at its name.
namespace MemoryIndexFile {

// Raised with every change of the file's layout and of what the indexes hold (the wording of a
// text, a fuzzy key): a file of another version is not used.
constexpr std::uint32_t kVersion = 2;

// What the indexes of sources are made of; keysOnly[i]: source i is indexed by its keys.
std::uint64_t Fingerprint(const std::vector<WordingIndex::Source>& sources,
                          const std::vector<bool>& keysOnly);
// The file of searchCode's memory in the cache folder.
std::filesystem::path FileFor(const std::filesystem::path& folder, const std::string& searchCode);

struct Contents {
    WordingIndex::Stored Wordings;
    FuzzyIndex::Stored Fuzzy;
};
// The indexes kept in file for fingerprint; nullopt when there is no such file or it fails a check.
std::optional<Contents> Read(const std::filesystem::path& file, std::uint64_t fingerprint);
// Keeps the indexes in file for fingerprint, creating its folder (for the user alone) when
// missing. A folder the catalogue cache would not use, or a failure to write, is logged, never
// raised: the memory stands without its file.
void Write(const std::filesystem::path& file, std::uint64_t fingerprint,
           const WordingIndex& wordings, const FuzzyIndex& fuzzy);

}  // namespace MemoryIndexFile

}  // namespace verbarium
