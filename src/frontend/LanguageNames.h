#pragma once

#include <QString>

namespace verbarium::frontend {

// The name of the language a catalogue code stands for, in that language and its usual script
// ("de" -> "Deutsch", "sr" -> "српски", "sr_Latn" -> "srpski", "pt_PT" -> "português (Portugal)");
// for a language the locale database lacks, its English name from the ISO 639 list
// (IsoLanguageName: "wa" -> "Walloon"); "" when neither knows the code.
QString NativeLanguageName(const QString& code);
// The English name of the ISO 639 language of code ("wa", "wa_BE" -> "Walloon"), or "" when the
// list does not hold it or is not installed.
QString IsoLanguageName(const QString& code);
// The name in English ("de" -> "German"), or the code itself when unknown.
QString EnglishLanguageName(const QString& code);
// The code followed by its name, as lists show a language: "de  Deutsch".
QString LanguageLabel(const QString& code);

}  // namespace verbarium::frontend
