#pragma once

#include <string_view>
#include <vector>

#include "catalogue/formats/Formats.h"

namespace verbarium::Formats {

// A String Catalog (.xcstrings, JSON), as source trees hold them: "sourceLanguage", then
// "strings" → key → "localizations" → language → a "stringUnit" {state, value}, or "variations"
// ("plural" forms, "device" kinds, nesting), with "substitutions" giving the variables that
// "%#@name@" references stand for. One table per language, the source language first, then in
// the order met, each with the file's context; values as PluralForms::Join writes them. A
// source-language unit gives the source text whatever its state ("new" is how Xcode keeps the
// text it extracted); a key with no source-language unit is its own source text. Translations in
// state "new" or "stale" and keys marked "shouldTranslate": false are left out. Keys whose
// extraction state is "stale" (no longer in the code) are kept apart, in tables whose context is
// the file's followed by kStaleContextSuffix ("Localizable (stale)"). A key's "comment" is the
// note of its entry in every language.
// Anything else in the file (bad JSON, a wrong type, nesting deeper than anything real) raises
// CustomException.
inline constexpr std::string_view kStaleContextSuffix = " (stale)";

std::vector<Table> ReadXcStrings(std::string_view bytes, const Source& source);

}  // namespace verbarium::Formats
