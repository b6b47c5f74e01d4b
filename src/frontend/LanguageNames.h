#pragma once

#include <QString>

namespace verbarium::frontend {

// The name of the language a catalogue code stands for, in that language ("de" -> "Deutsch",
// "pt_PT" -> "português (Portugal)"), or "" when the code names no language the locale database
// knows.
QString NativeLanguageName(const QString& code);
// The name in English ("de" -> "German"), or the code itself when unknown.
QString EnglishLanguageName(const QString& code);
// The code followed by its name, as lists show a language: "de  Deutsch".
QString LanguageLabel(const QString& code);

}  // namespace verbarium::frontend
