#pragma once

#include <string_view>
#include <vector>

#include "catalogue/formats/Formats.h"

namespace verbarium::Formats {

// A plural dictionary (.stringsdict): a property list (XML or binary) whose root maps each key to
// a dictionary holding either NSStringLocalizedFormatKey (a wording whose "%#@name@" references
// name variables of the same dictionary, each giving its CLDR forms zero … other), or
// NSStringVariableWidthRuleType (texts by display width), or NSStringDeviceSpecificRuleType
// (texts by device). One table with no language (its folder's) and the file's context; each
// value lists the wording's variants, one "form: text" line each (PluralForms::Join), the forms
// in CLDR order and the widths ascending. Anything else in the file raises CustomException.
std::vector<Table> ReadStringsDict(std::string_view bytes, const Source& source);

}  // namespace verbarium::Formats
