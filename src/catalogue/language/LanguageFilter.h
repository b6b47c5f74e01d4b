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
    // TakesPart for a table of a catalogue whose codes are the keys of codes: also a region or
    // script of a language wanted ("ja_JP" for a wanted "ja", in Only or as Always) where the
    // catalogue has no table of that language (LanguageCodes::Answers). Ignored still says no.
    bool TakesPart(const Value& code, const Dictionary& codes) const;
};

}  // namespace verbarium
