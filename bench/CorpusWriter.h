#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Wording.h"

namespace verbarium::bench {

// What was written, for the corpus manifest and for checking the corpus against real data.
struct CorpusTotals {
    std::int64_t apps = 0;
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    // Entries written, one per key in each file (a localization table counts each language).
    std::int64_t strings = 0;
    // UTF-8 bytes of all those keys and values.
    std::int64_t textBytes = 0;
    // Lengths, in characters, of the English values (for the shape check).
    std::vector<std::int64_t> englishValueLengths;
    std::vector<std::int64_t> keyLengths;

    void Add(const CorpusTotals& other);
};

// Writes synthetic application bundles shaped like shipping macOS applications:
// Name.app/Contents/Resources with about forty language folders, each holding several .strings
// files (UTF-16 text in either byte order, some UTF-8, and binary property lists), a
// base-language folder of compiled interfaces (keyed archives, a few saved as folders) whose
// strings the other languages translate under the same object-ID keys, and in some applications
// a localization table holding one context in every language. About one application in eight is
// laid out the older way, with language-name folders (English.lproj) and no base-language folder.
// Every byte follows from the seed and the application's number.
class CorpusWriter {
  public:
    CorpusWriter(std::filesystem::path root, std::uint64_t seed);

    // Writes application number index (0-based) under the root folder.
    CorpusTotals WriteApp(int index);

    // "Quill Notes": unique, letter case ignored, for index up to 239 (later ones get a number).
    static std::string AppName(int index);

  private:
    std::filesystem::path mRoot;
    std::uint64_t mSeed;
    Wording mWording;
};

// Writes the corpus of a named size ("small": 1 application, "medium": 20, "large": 200, or a
// number of applications) into folder, which must be missing or empty, and a manifest
// "CORPUS.txt" last, so that a folder with a manifest holds a complete corpus. Returns the
// totals; raises std::runtime_error for an unknown size or a folder that is not empty.
CorpusTotals WriteCorpus(const std::filesystem::path& folder, const std::string& size,
                         std::uint64_t seed);

// The number of applications of a named size, or -1 when the name is unknown.
int AppsForSize(const std::string& size);

// Writes a locale tree shaped like a desktop's /usr/share/locale into folder (missing or empty):
// <lang>/LC_MESSAGES/<domain>.mo for domains text domains, each translated into eight to 196
// language folders, with a manifest "CORPUS.txt" last. Message counts, lengths and scripts follow
// the corpus vocabulary; a few messages have a context or plural forms. Returns the totals (apps
// counts the domains).
CorpusTotals WriteLocaleTree(const std::filesystem::path& folder, std::uint64_t seed,
                             int domains = 90);

}  // namespace verbarium::bench
