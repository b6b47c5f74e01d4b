#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// Language codes as the catalogues file them. Resource folders, tables and users write one language
// in several ways ("pt-BR", "pt_BR", "ja.eucJP", "German"); every code is brought to one form when
// it is read, so that the forms meet in one table and one filter.
namespace verbarium::LanguageCodes {

// The code a language folder name (without ".lproj"), a table's language key or a typed code
// stands for: a legacy English name becomes its code ("German" -> "de"); a codeset is dropped
// ("ja.eucJP" -> "ja"); "-" becomes "_" ("pt-BR" -> "pt_BR"); a modifier naming a script, in
// glibc's words or as a script code ("@latin", "@Latn", "@cyrillic", "@devanagari"), becomes a
// script subtag after the language ("sr@latin" and "sr@Latn" -> "sr_Latn", "sr_RS@latin" ->
// "sr_Latn_RS"); other modifiers ("ca@valencia"), letter case and anything else are kept as they
// are. legacyNames false keeps English names as they are (a localization table's
// languages are codes, and one may list "German" beside "de").
std::string Normalise(std::string_view name, bool legacyNames = true);

// Whether name can stand for a language: a folder name (without ".lproj"), a table's language or
// a typed code. Every form Normalise takes passes ("en", "pt-BR", "zh_Hans", "sr@latin",
// "de_DE.UTF-8", "es-419", "German", "Base"): ASCII letters first, then letters, digits, "-", "_",
// ".", "@", at most 64 in all. Anything else (a path, spaces, control characters, markup) is no
// language, so that it never reaches a filter, an output column or a file name.
bool IsCode(std::string_view name);

// The language of a code without its region or script: "ja" for "ja_JP", "zh" for "zh_Hans"; the
// code itself when it has neither.
std::string_view BareLanguage(std::string_view code);

// Whether a catalogue's table of code answers for wanted (both normalised), as the platform's
// language matching picks an application's folder for a user's language: code is wanted (letter
// case ignored), or wanted is a bare language ("ja", "pt"), code one of its regions or scripts
// ("ja_JP", "pt_BR") and the catalogue has no table of the bare language (has(wanted) is false).
bool Answers(std::string_view code, std::string_view wanted,
             const std::function<bool(std::string_view)>& has);

// The code of a legacy English folder name ("German" -> "de"), or "" when it is not one.
std::string_view LegacyNameCode(std::string_view name);
// Every legacy name with its code.
std::span<const std::pair<std::string_view, std::string_view>> LegacyNames();

}  // namespace verbarium::LanguageCodes
