/*
 * Turns a snapshot of the window's state into finished sentences for its placeholders and counts,
 * keeping nothing between calls. Of takes the first case that fits: nothing imported yet while an
 * import runs, nothing imported, no term typed, or a search. That order matters, since the search
 * case reads the term's first and last characters, which the blank-term case before it guarantees
 * exist. Numbers pass through the counting helpers, so they follow the user's locale.
 */
#include "frontend/StatusTexts.h"

#include <QDir>
#include <QLocale>

#include "frontend/LanguageNames.h"

namespace verbarium::frontend {

StatusTexts StatusTexts::Of(const Input& in) {
    StatusTexts out;
    const QString& term = in.Term;
    // Importing counts only while there are no applications; once the first is in, the texts speak
    // of searching even if the import goes on.
    if (in.Applications == 0 && in.Importing) {
        out.FoundPlaceholder =
            tr("Reading the applications\u2026 A search answers from those "
               "read so far.");
        out.Counts = tr("No applications imported yet");
    } else if (in.Applications == 0) {
        out.FoundPlaceholder =
            tr("Drop application bundles or folders of them here, or choose File \u203A "
               "Import\u2026, to look up how they word their strings; File \u203A Import This "
               "Computer\u2019s Translations adds those of this computer's own programs.");
        out.Counts = tr("No applications imported");
    } else if (term.trimmed().isEmpty()) {
        out.FoundPlaceholder =
            tr("Type a term to search the strings of %1 in %2.")
                .arg(Applications(in.Applications), EnglishLanguageName(in.Code));
        out.Counts = Applications(in.Applications) + QStringLiteral(" \u00B7 ") + in.Code;
    } else {
        // Similar is tested first because Contains is true by default and would otherwise hide it.
        const QString none0 = in.Similar    ? tr("No %1 string is 70 % or more like \u201C%2\u201D")
                              : in.Contains ? tr("No %1 strings contain \u201C%2\u201D")
                                            : tr("No %1 strings match \u201C%2\u201D");
        // Both values go into one arg call, so a term that itself holds "%1" is shown as typed and
        // not filled in.
        QString none = none0.arg(EnglishLanguageName(in.Code), term);
        // A space typed by mistake at either end is the likeliest reason nothing matches.
        const bool leading = term.front().isSpace();
        const bool trailing = term.back().isSpace();
        if (leading && trailing)
            none += QStringLiteral("\n") + tr("The term starts and ends with a space.");
        else if (leading)
            none += QStringLiteral("\n") + tr("The term starts with a space.");
        else if (trailing)
            none += QStringLiteral("\n") + tr("The term ends with a space.");
        out.FoundPlaceholder = none;
        // Found, but every one of them hidden: the filter is the reason, and where to change it.
        if (in.Found == 0 && in.Hidden > 0) {
            // Replaces the "no match" text, hint about spaces included: with Found 0 and Hidden 12
            // the term did match, so its spelling is not the cause.
            out.FoundPlaceholder =
                tr("The application filter hides the %1 found. View \u203A Filter "
                   "Applications\u2026 changes it.")
                    .arg(Strings(in.Hidden));
        }
        out.Counts = tr("%1 in %2").arg(Strings(in.Found), Applications(in.FoundApplications)) +
                     QStringLiteral(" \u00B7 ") + in.Code;
        if (in.Hidden > 0) {
            out.Counts += QStringLiteral(" \u00B7 ") +
                          tr("%1 hidden by the filter")
                              .arg(QLocale().toString(static_cast<qlonglong>(in.Hidden)));
        }
    }
    // Stands outside the cases above; where it does not apply the placeholder stays empty.
    if (in.Found > 0 && !in.TranslationsShown)
        out.TranslationsPlaceholder = tr("Select a string to see its translations.");
    return out;
}

// Only exactly 1 takes the singular, so 0 reads "0 strings".
QString StatusTexts::Counted(qsizetype n, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(QLocale().toString(static_cast<qlonglong>(n)),
                                       n == 1 ? one : many);
}

QString StatusTexts::Applications(qsizetype n) {
    return Counted(n, tr("application"), tr("applications"));
}

QString StatusTexts::Strings(qsizetype n) {
    return Counted(n, tr("string"), tr("strings"));
}

QString StatusTexts::Exported(qsizetype count, const QString& fileName) {
    return tr("Exported %1 to \u201C%2\u201D").arg(Strings(count), fileName);
}

QString StatusTexts::ExportFailed(const QString& path, const QString& reason) {
    // The path and the reason are filled in together, so a percent sign followed by a digit in a
    // path stays as it is.
    return tr("Couldn\u2019t export the results to \u201C%1\u201D: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace verbarium::frontend
