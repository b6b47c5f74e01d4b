#pragma once

#include <string_view>

#include "platform/Dictionary.h"
#include "platform/Value.h"

namespace verbarium {

// Which language codes take part in a search: none of Ignored's keys, only Only's keys (when set),
// and always Always (the language searched in), whatever Only says. The dictionaries are looked at,
// not held: the filter lives no longer than the call it is given to.
struct LanguageFilter {
    const Dictionary* Ignored = nullptr;
    const Dictionary* Only = nullptr;
    std::string_view Always;

    bool TakesPart(const Value& code) const;
};

}  // namespace verbarium
