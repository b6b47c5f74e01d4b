#include "frontend/LanguageNames.h"

#include <QLocale>

namespace verbarium::frontend {

namespace {

// QLocale falls back to the C locale for a code it does not know; "*" and "Base" are not languages.
bool known(const QLocale& locale) {
    return locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage;
}

// Catalogues write scripts and regions the way folder names do: "sr_Latn", "es_419", "pt_PT".
QLocale localeOf(const QString& code) {
    return QLocale(QString(code).replace(QLatin1Char('-'), QLatin1Char('_')));
}

bool hasRegion(const QString& code) {
    return code.contains(QLatin1Char('_')) || code.contains(QLatin1Char('-'));
}

}  // namespace

QString NativeLanguageName(const QString& code) {
    const QLocale locale = localeOf(code);
    if (!known(locale))
        return {};
    // The locale database names regional forms itself ("español de Latinoamérica", "português
    // europeu"); a bare code stands for the language as a whole, which it names after its default
    // region only for English.
    if (!hasRegion(code) && locale.language() == QLocale::English)
        return QStringLiteral("English");
    return locale.nativeLanguageName();
}

QString EnglishLanguageName(const QString& code) {
    const QLocale locale = localeOf(code);
    if (!known(locale))
        return code;
    QString name = QLocale::languageToString(locale.language());
    if (hasRegion(code) && locale.territory() != QLocale::AnyTerritory)
        name += QStringLiteral(" (%1)").arg(QLocale::territoryToString(locale.territory()));
    return name;
}

QString LanguageLabel(const QString& code) {
    const QString name = NativeLanguageName(code);
    return name.isEmpty() ? code : code + QStringLiteral("  ") + name;
}

}  // namespace verbarium::frontend
