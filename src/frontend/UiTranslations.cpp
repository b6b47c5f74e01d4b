/*
 * Finds the translation files that fit the user's languages and installs them in the application.
 * Install walks the languages in order of preference, has Candidates widen each from precise to
 * general, and takes the first code whose file is found and loads. Qt's own texts are added where
 * a file for the same language exists. Shipped lists the codes by the same file name pattern that
 * the lookup builds, so the two must change together.
 */
#include "frontend/UiTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace verbarium::frontend {

namespace {

const QString kStem = QStringLiteral("verbarium_");
const QString kQtStem = QStringLiteral("qtbase_");
const QString kSuffix = QStringLiteral(".qm");

// The kinds of source the Sources window lists, as the working set names them (translated there).
[[maybe_unused]] constexpr const char* kSourceKinds[] = {
    QT_TRANSLATE_NOOP("QObject", "application bundle"),
    QT_TRANSLATE_NOOP("QObject", "inside a bundle"),
    QT_TRANSLATE_NOOP("QObject", "folder of bundles"),
    QT_TRANSLATE_NOOP("QObject", "source tree"),
    QT_TRANSLATE_NOOP("QObject", "locale tree"),
    QT_TRANSLATE_NOOP("QObject", "Qt translations"),
    QT_TRANSLATE_NOOP("QObject", "desktop entries"),
    QT_TRANSLATE_NOOP("QObject", "single file"),
    QT_TRANSLATE_NOOP("QObject", "missing on disk"),
    QT_TRANSLATE_NOOP("QObject", "unreadable"),
    QT_TRANSLATE_NOOP("QObject", "nothing to import"),
};

// The first folder holding stem + code + .qm, or "".
QString find(const QStringList& folders, const QString& stem, const QString& code) {
    // An earlier folder wins over a later one. Empty names are skipped because QDir takes an empty
    // path as the current directory.
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(stem + code + kSuffix);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

}  // namespace

QStringList UiTranslations::Shipped(const QStringList& folders) {
    QStringList codes;
    for (const QString& folder : folders) {
        const QStringList files =
            QDir(folder).entryList({kStem + QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            // Cuts the code out of the name: "verbarium_pt_BR.qm" has 18 characters, less 10 for
            // the stem and 3 for the suffix leaves the 5 of "pt_BR".
            const QString code =
                file.mid(kStem.size(), file.size() - kStem.size() - kSuffix.size());
            if (!codes.contains(code))
                codes << code;
        }
    }
    return codes;
}

// "zh-Hans-CN" gives "zh_Hans_CN", "zh_Hans" and "zh". The bare language is always last, which
// Install relies on to recognise English; an empty name gives an empty list.
QStringList UiTranslations::Candidates(const QString& uiLanguage) {
    QStringList parts =
        uiLanguage.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    QStringList out;
    while (!parts.isEmpty()) {
        out << parts.join(QLatin1Char('_'));
        parts.removeLast();
    }
    return out;
}

QString UiTranslations::Install(QCoreApplication& app, const QStringList& uiLanguages,
                                const QStringList& folders, const QString& qtFolder) {
    // With de, en, fr and no German file, the search ends at en with an empty result, and French
    // is not tried.
    for (const QString& language : uiLanguages) {
        const QStringList candidates = Candidates(language);
        // The texts are written in English, which a user may prefer to the languages after it.
        if (!candidates.isEmpty() && candidates.last() == QLatin1String("en"))
            return {};
        for (const QString& code : candidates) {
            const QString path = find(folders, kStem, code);
            if (path.isEmpty())
                continue;
            // The application owns the translators, which must outlive this call to be used.
            auto* own = new QTranslator(&app);
            // A file that does not load counts as absent, and the next, more general code is
            // tried.
            if (!own->load(path)) {
                delete own;
                continue;
            }
            // Qt's texts in the most precise form of the same language it has.
            for (const QString& qtCode : candidates) {
                const QString qtPath = find({qtFolder}, kQtStem, qtCode);
                // Qt's file is optional: when none loads, each attempt is deleted and the
                // program's own texts are still installed.
                auto* qt = new QTranslator(&app);
                if (!qtPath.isEmpty() && qt->load(qtPath)) {
                    QCoreApplication::installTranslator(qt);
                    break;
                }
                delete qt;
            }
            // Qt asks the translator installed last first, so the program's own texts win over
            // Qt's where both have one.
            QCoreApplication::installTranslator(own);
            return code;
        }
    }
    return {};
}

// Needs the application object to exist, since the paths start from the program's directory. They
// are not checked for existence here.
QStringList UiTranslations::Folders() {
    const QDir programs(QCoreApplication::applicationDirPath());
    return {programs.filePath(QStringLiteral("../share/verbarium/translations")),
            programs.filePath(QStringLiteral("translations"))};
}

}  // namespace verbarium::frontend
