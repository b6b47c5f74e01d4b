#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace verbarium {

class CatalogueSnapshot;
class TranslatedApps;

// How many strings the imported catalogues hold in one language, and how many of its files are
// not read yet (a locale tree reads only the languages asked for; the others wait in the
// catalogues' Pending lists, so their strings are not counted until they are read).
struct LanguageCount {
    std::string Code;
    std::int64_t Strings = 0;
    std::int64_t UnreadFiles = 0;
};

// Every language the catalogues of apps hold, each once (letter case ignored, codes as
// LanguageCodes::Normalise writes them, spelt as first met), in ascending order: the languages
// they file tables under, with the number of entries of all its tables in every catalogue, and the
// languages of files not read yet, with their number. Ignores the language filters: a front end
// shows what could be chosen.
std::vector<LanguageCount> CountStringsPerLanguage(const CatalogueSnapshot& catalogue);
// The same, of the registry's catalogue as it stands (TranslatedApps::Snapshot).
std::vector<LanguageCount> CountStringsPerLanguage(const TranslatedApps& apps);

}  // namespace verbarium
