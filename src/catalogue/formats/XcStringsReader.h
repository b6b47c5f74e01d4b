#pragma once

#include <string_view>
#include <vector>

#include "catalogue/formats/Formats.h"

namespace verbarium::Formats {

// A String Catalog (.xcstrings, JSON), as source trees hold them: "sourceLanguage", then
// "strings" → key → "localizations" → language → a "stringUnit" {state, value}, or "variations"
// ("plural" forms, "device" kinds, nesting), with "substitutions" giving the variables that
// "%#@name@" references stand for. One table per language, the source language first, then in
// the order met, each with the file's context; values as PluralForms::Join writes them. A key
// whose source language has no entry is its own source text. Units in state "new" or "stale",
// keys marked "shouldTranslate": false and keys whose extraction state is "stale" are left out.
// Anything else in the file (bad JSON, a wrong type, nesting deeper than anything real) raises
// CustomException.
std::vector<Table> ReadXcStrings(std::string_view bytes, const Source& source);

}  // namespace verbarium::Formats
