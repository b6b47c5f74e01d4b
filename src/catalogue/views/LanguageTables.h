#pragma once

#include <string_view>

namespace verbarium {

class AppTranslations;
class Dictionary;
class Translations;

namespace LanguageTables {

// The tables (context -> Translations) of a catalogue that stand for language lang (a normalised
// code): its own, else those of the first region or script of lang it has ("de_DE" for "de"), as
// the platform's language matching picks a folder (LanguageCodes::Answers); null when none.
const Dictionary* Of(const AppTranslations& app, std::string_view lang);

// The code under which Of found its tables; empty when none.
std::string_view CodeOf(const AppTranslations& app, std::string_view lang);

// The table named context in tables (null tables or no such table: null).
const Translations* Named(const Dictionary* tables, std::string_view context);

}  // namespace LanguageTables
}  // namespace verbarium
