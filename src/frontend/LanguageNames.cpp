#include "frontend/LanguageNames.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

// The English names of the ISO 639 languages, from the iso-codes package, by their two- and
// three-letter codes: read once, on first use; empty when the package is not installed.
const QHash<QString, QString>& isoNames() {
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> byCode;
        QFile file(QStringLiteral("/usr/share/iso-codes/json/iso_639-3.json"));
        if (!file.open(QIODevice::ReadOnly))
            return byCode;
        const QJsonArray languages = QJsonDocument::fromJson(file.readAll())
                                         .object()
                                         .value(QStringLiteral("639-3"))
                                         .toArray();
        for (const QJsonValue& language : languages) {
            const QJsonObject entry = language.toObject();
            const QString name = entry.value(QStringLiteral("name")).toString();
            for (const char* field : {"alpha_2", "alpha_3"}) {
                const QString c = entry.value(QLatin1String(field)).toString();
                if (!c.isEmpty() && !name.isEmpty())
                    byCode.insert(c, name);
            }
        }
        return byCode;
    }();
    return names;
}

}  // namespace

QString IsoLanguageName(const QString& code) {
    QString language = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    language = language.section(QLatin1Char('@'), 0, 0).toLower();
    return isoNames().value(language);
}

QString NativeLanguageName(const QString& code) {
    const QLocale locale = localeOf(code);
    if (!known(locale))
        return IsoLanguageName(code);
    // The database knows some languages by name only, without their names in themselves.
    if (locale.nativeLanguageName().isEmpty())
        return IsoLanguageName(code);
    if (hasRegion(code))
        return locale.nativeLanguageName();
    // A bare code stands for the language as a whole in its usual script (sr is Cyrillic, hi
    // Devanagari), while the locale database names some forms after their region ("American
    // English", "Vlaams"): the name most of its regions in that script share is the plain one,
    // and on a tie the usual form's own.
    QHash<QString, int> uses;
    for (const QLocale& form :
         QLocale::matchingLocales(locale.language(), locale.script(), QLocale::AnyTerritory))
        ++uses[form.nativeLanguageName()];
    QString name = locale.nativeLanguageName();
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        if (!it.key().isEmpty() && it.value() > uses.value(name))
            name = it.key();
    }
    return name;
}

QString EnglishLanguageName(const QString& code) {
    const QLocale locale = localeOf(code);
    if (!known(locale)) {
        const QString name = IsoLanguageName(code);
        return name.isEmpty() ? code : name;
    }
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
