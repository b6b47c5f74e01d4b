#include "frontend/LanguageNames.h"

#include <QHash>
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
    if (hasRegion(code))
        return locale.nativeLanguageName();
    // A bare code stands for the language as a whole, while the locale database names some forms
    // after their region ("American English", "Vlaams"): the name most of its regions share is
    // the plain one.
    QHash<QString, int> uses;
    for (const QLocale& form :
         QLocale::matchingLocales(locale.language(), QLocale::AnyScript, QLocale::AnyTerritory))
        ++uses[form.nativeLanguageName()];
    QString name = locale.nativeLanguageName();
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        if (!it.key().isEmpty() &&
            (it.value() > uses.value(name) || (it.value() == uses.value(name) && it.key() < name)))
            name = it.key();
    }
    return name;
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
