#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace verbarium::frontend {

// The window's language: the first of the user's languages the window is translated into, with
// Qt's own texts (standard buttons, file dialogs) in the same language. English, the language the
// texts are written in, ends the search: a user who lists English before German gets English.
struct UiTranslations {
    // The language codes the window is translated into, as its .qm files name them.
    static QStringList Shipped(const QStringList& folders);

    // The file name stems to try for one of QLocale::uiLanguages()'s entries, most precise first:
    // "pt-BR" gives pt_BR, pt; "de-Latn-CH" gives de_Latn_CH, de_Latn, de.
    static QStringList Candidates(const QString& uiLanguage);

    // Installs the translators for the first of uiLanguages found in folders (the window's
    // verbarium_<code>.qm) and in qtFolder (qtbase_<code>.qm, when there is one) on app, which
    // owns them. Returns the code chosen, or "" when the window stays in English.
    static QString Install(QCoreApplication& app, const QStringList& uiLanguages,
                           const QStringList& folders, const QString& qtFolder);

    // Where an installed or a built program finds its translations.
    static QStringList Folders();
};

}  // namespace verbarium::frontend
