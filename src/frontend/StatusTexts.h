#pragma once

#include <QCoreApplication>
#include <QString>

namespace verbarium::frontend {

// What the window's status bar and the lists' placeholders say, from what is imported, searched
// and shown. The texts are the window's, translated as its own.
class StatusTexts {
    Q_DECLARE_TR_FUNCTIONS(Window1)
  public:
    // What the texts are made of.
    struct Input {
        // The applications imported.
        qsizetype Applications = 0;
        // Whether an import or the reading of languages runs.
        bool Importing = false;
        // The search field's text, as typed.
        QString Term;
        // The search language's code.
        QString Code;
        // Whether the search matches the term anywhere in a string (not as a word or a pattern).
        bool Contains = true;
        // Whether the search lists the wordings most like a sentence (Similar Wordings).
        bool Similar = false;
        // The rows found, and the applications they come from.
        qsizetype Found = 0;
        qsizetype FoundApplications = 0;
        // The rows found that the application filter hides.
        qsizetype Hidden = 0;
        // Whether the translations of a found string are shown.
        bool TranslationsShown = false;
    };
    QString FoundPlaceholder;
    QString TranslationsPlaceholder;
    QString Counts;

    static StatusTexts Of(const Input& in);

    // "1 string", "1,234 strings": n in the user's locale and the word that goes with it.
    static QString Counted(qsizetype n, const QString& one, const QString& many);
    static QString Applications(qsizetype n);
    static QString Strings(qsizetype n);
    // The status bar's message after an export, and the notice when it failed.
    static QString Exported(qsizetype count, const QString& fileName);
    static QString ExportFailed(const QString& path, const QString& reason);
};

}  // namespace verbarium::frontend
