#pragma once

#include <string_view>
#include <vector>

#include "catalogue/formats/Formats.h"

namespace verbarium::Formats {

// A desktop entry (.desktop): the localised keys Name, GenericName, Comment and Keywords of the
// "Desktop Entry" group and Name of each "Desktop Action" group. The context is the group's
// name; the key is the untranslated value, and each "Key[lang]=" line gives that key's value in
// lang ("x-test" left out). The source table (the untranslated values) comes first, then one
// table per language and group, in file order. Escapes \s \n \t \r \\ are decoded. Not UTF-8,
// a line that is neither a group, a comment nor "key=value", or a key before any group raises;
// read tolerantly, such lines are passed over.
std::vector<Table> ReadDesktopEntry(std::string_view bytes, const Source& source);

}  // namespace verbarium::Formats
