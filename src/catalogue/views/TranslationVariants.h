#pragma once

#include <string>
#include <vector>

#include "support/Tuple.h"

namespace verbarium {

// One wording of a string in one language, with the applications that use it.
struct TranslationVariant {
    std::string Lang;
    std::string Value;
    // The applications (catalogue names) using this wording, each once, in the order met.
    std::vector<std::string> Apps;
};

// The distinct values of translations rows (language, context, key, value, application, ...), per
// language: the search language first, then ascending codes (letter case ignored); within a
// language the wording used by most applications first, ties in the order met. Values are told
// apart byte for byte ("Save" and "save" are two wordings); an application counts once per wording.
std::vector<TranslationVariant> GroupTranslations(const std::vector<Tuple>& rows,
                                                  const std::string& searchCode);

}  // namespace verbarium
