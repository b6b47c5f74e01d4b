#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/FixturesBundle.h"
#include "support/FixturesPlist.h"

// Builders for Apple's newer resources: plural dictionaries (.stringsdict, XML property lists) and
// String Catalogs (.xcstrings, JSON), written as the tools that make them write them and
// independently of the readers under test.
namespace verbarium::fixtures {

// A variable of a plural wording: its name and its forms (CLDR names, in the order given).
struct PluralVariable {
    std::string Name;
    StringEntries Forms;
};

// One entry of a plural dictionary: NSStringLocalizedFormatKey = format, then each variable as a
// plural rule (NSStringFormatSpecTypeKey = NSStringPluralRuleType, value type "d", its forms).
PlistNode PluralEntry(const std::string& format, const std::vector<PluralVariable>& variables);
// A plural dictionary file (XML property list) of the given entries, in order.
std::string StringsDict(const std::vector<std::pair<std::string, PlistNode>>& entries);

// The JSON text of s: quoted, with quotes, backslashes and control characters escaped.
std::string JsonText(const std::string& s);
// A localization (or a variation's node) holding one string unit.
std::string XcUnit(const std::string& value, const std::string& state = "translated");
// A localization whose plural forms are units of the given texts.
std::string XcPlural(const StringEntries& forms, const std::string& state = "translated");
// A String Catalog entry: its localizations (language, localization JSON), then extra members
// ("\"shouldTranslate\" : false") as they stand.
std::string XcEntry(const std::vector<std::pair<std::string, std::string>>& localizations,
                    const std::string& extra = "");
// A String Catalog: source language and its entries (key, entry JSON), version 1.0.
std::string XcStrings(const std::string& sourceLanguage,
                      const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace verbarium::fixtures
