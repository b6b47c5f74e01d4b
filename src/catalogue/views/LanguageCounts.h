#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace verbarium {

class CatalogueSnapshot;
class TranslatedApps;

// How many strings the imported catalogues hold in one language.
struct LanguageCount {
    std::string Code;
    std::int64_t Strings = 0;
};

// Every language the catalogues of apps file tables under, each once (letter case ignored, spelt as
// first met), in ascending order as TranslatedApps::Languages lists them, with the number of
// entries of all its tables in every catalogue. Ignores the language filters: a front end shows
// what could be chosen.
std::vector<LanguageCount> CountStringsPerLanguage(const CatalogueSnapshot& catalogue);
// The same, of the registry's catalogue as it stands (TranslatedApps::Snapshot).
std::vector<LanguageCount> CountStringsPerLanguage(const TranslatedApps& apps);

}  // namespace verbarium
