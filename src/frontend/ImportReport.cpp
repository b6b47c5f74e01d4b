/*
 * Turns what a worker job handed back into notices and a status message for the window. OfImport
 * and OfLanguages work alike: they rethrow the stored error to choose a text by its type, then add
 * a notice for a failed search preparation and one for skipped files, in that order. A stop gives
 * a status message instead of a notice. Making a notice for an error of the program's own also
 * writes to the diagnostics log, so building a report twice logs twice.
 */
#include "frontend/ImportReport.h"

#include <QRegularExpression>
#include <QStringList>
#include <filesystem>

#include "frontend/StatusTexts.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"

namespace verbarium::frontend {

namespace {

// The path to show for a file inside a bundle: relative to the bundle when it lies inside it.
QString shownPath(const std::string& path, const std::string& bundlePath) {
    // The character after the prefix must be a slash, and something must follow it. With the
    // bundle "/Apps/A.app", "/Apps/A.app/x/y.strings" shows as "x/y.strings", while
    // "/Apps/A.app2/z" stays whole although it starts with the same letters.
    if (!bundlePath.empty() && path.size() > bundlePath.size() + 1 &&
        path.compare(0, bundlePath.size(), bundlePath) == 0 && path[bundlePath.size()] == '/') {
        return QString::fromStdString(path.substr(bundlePath.size() + 1));
    }
    return QString::fromStdString(path);
}

QString bundleName(const std::string& bundlePath) {
    return QString::fromStdString(std::filesystem::path(bundlePath).filename().string());
}

// What an import error says: the message with its control characters escaped.
QString failureReason(const RuntimeException& e) {
    // An error without a message is named by its type, so that the reason still says something.
    return QString::fromStdString(
        Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message()));
}

// Where a syntax error was found, as "line:column", or "".
QString failurePosition(const RuntimeException& e) {
    if (const auto* custom = dynamic_cast<const CustomException*>(&e); custom && custom->Line)
        return QStringLiteral("%1:%2").arg(custom->Line).arg(custom->Column);
    return {};
}

// The error of one bundle, as a line of a notice's details; recorded in the diagnostics log too.
ImportNotice::Line failureLine(const std::string& bundlePath, const RuntimeException& e) {
    // The log gets the full path, the notice the shortened one. Callers need not log the error
    // again.
    const std::string where = e.FilePath();
    Debugging::LogError(Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message()),
                        where.empty() ? nullptr : FileItem::FromPath(where), false, nullptr);
    return {bundleName(bundlePath), where.empty() ? QString() : shownPath(where, bundlePath),
            failurePosition(e), failureReason(e)};
}

// A failure whose error is not one of the program's own still has its file and reason.
ImportNotice::Line failureLine(const ImportFailure& f) {
    // Rethrowing is how the type of a stored exception is found out. With no stored error, or one
    // of another type, control goes on below to the reason recorded as text.
    try {
        if (f.Error)
            std::rethrow_exception(f.Error);
    } catch (const RuntimeException& e) {
        return failureLine(f.Bundle, e);
    } catch (...) {
    }
    Debugging::LogError(Text::EscapeControls(f.Reason),
                        f.File.empty() ? nullptr : FileItem::FromPath(f.File), false, nullptr);
    return {bundleName(f.Bundle), f.File.empty() ? QString() : shownPath(f.File, f.Bundle),
            QString(), QString::fromStdString(Text::EscapeControls(f.Reason))};
}

}  // namespace

ImportNotice ImportReport::Failure(const QString& bundleName, const std::string& bundlePath,
                                   const RuntimeException& e) {
    const ImportNotice::Line detail = failureLine(bundlePath, e);
    QString summary = tr("Couldn\u2019t import \u201C%1\u201D").arg(bundleName);
    // File and reason are appended rather than filled in through arg, so a "%1" inside them is
    // left as it is.
    if (!detail.File.isEmpty())
        summary += QStringLiteral(" \u2014 ") + detail.File;
    summary += QStringLiteral(": ") + detail.Reason;
    if (!detail.Position.isEmpty()) {
        // For "12:5" the colon is at 2: the line is "12", the column "5".
        const qsizetype colon = detail.Position.indexOf(QLatin1Char(':'));
        const QString line = detail.Position.left(colon);
        const QString column = detail.Position.mid(colon + 1);
        // Most readers say where in their message already; said once is enough.
        if (!detail.Reason.contains(QStringLiteral("line %1, column %2").arg(line, column)))
            summary += tr(" (line %1, column %2)").arg(line, column);
    }
    return {summary, {}, tr("Skip Unreadable Files"), bundlePath};
}

// A single failure reads best as one line; several go in the list behind the notice. Either way
// the button turns on tolerant reading and imports the item again.
ImportNotice ImportReport::Failures(const QString& key,
                                    const std::vector<ImportFailure>& failures) {
    // The one-line form needs a RuntimeException; a single failure without one goes on to the list
    // form below.
    if (failures.size() == 1) {
        try {
            if (failures.front().Error)
                std::rethrow_exception(failures.front().Error);
        } catch (const RuntimeException& e) {
            // The notice names the bundle that failed, not key, which may be an item holding many
            // bundles. Importing again then concerns that bundle alone, while the list form below
            // uses key.
            const std::string& bundle = failures.front().Bundle;
            return Failure(bundleName(bundle), bundle, e);
        } catch (...) {
        }
    }
    ImportNotice notice;
    for (const ImportFailure& f : failures)
        notice.Details << failureLine(f);
    notice.Summary = tr("%1 bundles could not be imported").arg(failures.size());
    notice.ActionText = tr("Skip Unreadable Files");
    notice.ImportAgain = key.toStdString();
    return notice;
}

// How many files, in which bundle (or bundles), and each file with its reason in the list behind.
std::optional<ImportNotice> ImportReport::Skipped(const std::vector<SkippedFile>& skipped) {
    if (skipped.empty())
        return std::nullopt;
    QStringList bundles;
    ImportNotice notice;
    for (const SkippedFile& s : skipped) {
        std::filesystem::path bundle(s.Bundle);
        // A path ending in a slash has an empty file name. "/Apps/A.app/" becomes "/Apps/A.app",
        // which gives the name to show and lets shownPath find its slash after the prefix.
        if (!bundle.has_filename())
            bundle = bundle.parent_path();
        const QString name =
            tr("\u201C%1\u201D").arg(QString::fromStdString(bundle.filename().string()));
        // A bundle with several skipped files is named once in the summary; each file still gets
        // its own line of details.
        if (!bundles.contains(name))
            bundles << name;
        QString position;
        QString reason = QString::fromStdString(s.Reason);
        if (s.Line > 0) {
            position = QStringLiteral("%1:%2").arg(s.Line).arg(s.Column);
            // The list shows where in a column of its own; the reader's offset in bytes says
            // nothing more to a person.
            reason.remove(QRegularExpression(
                QStringLiteral(" at pos \\d+, line %1, column %2").arg(s.Line).arg(s.Column)));
        }
        notice.Details << ImportNotice::Line{QString::fromStdString(bundle.filename().string()),
                                             shownPath(s.Path, bundle.string()), position, reason};
    }
    // Three bundles read "A", "B" and "C"; five read "A", "B" and 3 other bundles. The short form
    // starts at four, so the number left over is at least 2 and the plural fits. There is at least
    // one name, since skipped is not empty.
    QString where;
    if (bundles.size() == 1) {
        where = bundles.first();
    } else if (bundles.size() <= 3) {
        where =
            tr("%1 and %2")
                .arg(bundles.mid(0, bundles.size() - 1).join(QStringLiteral(", ")), bundles.last());
    } else {
        where = tr("%1, %2 and %3 other bundles")
                    .arg(bundles[0], bundles[1], QString::number(bundles.size() - 2));
    }
    // Counts files, not bundles. Number and names are filled in by one call of arg, so a "%1" in a
    // bundle's name is not replaced.
    const int count = static_cast<int>(skipped.size());
    notice.Summary = count == 1 ? tr("1 file in %1 could not be read and was skipped").arg(where)
                                : tr("%1 files in %2 could not be read and were skipped")
                                      .arg(QString::number(count), where);
    return notice;
}

// An empty text means that there was no error to tell. The notice offers no action, as there is no
// item to import again.
std::optional<ImportNotice> ImportReport::PrepareError(const std::string& error) {
    if (error.empty())
        return std::nullopt;
    Debugging::LogError(error, nullptr, false, nullptr);
    return ImportNotice{
        tr("Couldn\u2019t prepare the search: %1").arg(QString::fromStdString(error)), {}, {}, {}};
}

ImportReport ImportReport::OfImport(const ImportOutcome& out) {
    ImportReport report;
    // Skipped files do not count against success: a report can have succeeded and still carry a
    // notice.
    report.Succeeded = !out.Error && !out.Stopped && out.PrepareError.empty();
    if (out.Error) {
        try {
            std::rethrow_exception(out.Error);
        } catch (const RuntimeException& e) {
            // Without recorded failures the error is told about the bundle read last; with them,
            // the list decides between one line and several. Both ways log the error themselves,
            // unlike the next handler, which has to.
            report.Notices.push_back(out.Failures.empty() ? Failure(out.Name, out.BundlePath, e)
                                                          : Failures(out.Key, out.Failures));
        } catch (const std::exception& e) {
            report.Notices.push_back(
                {tr("Couldn\u2019t import \u201C%1\u201D: %2").arg(out.Name, e.what()),
                 {},
                 {},
                 {}});
            Debugging::LogError(e.what(), nullptr, false, nullptr);
        } catch (...) {
            report.Notices.push_back(
                {tr("Couldn\u2019t import \u201C%1\u201D").arg(out.Name), {}, {}, {}});
        }
    }
    // Looked at even after an error, so one outcome can give up to three notices.
    if (auto notice = PrepareError(out.PrepareError))
        report.Notices.push_back(std::move(*notice));
    if (out.Stopped) {
        report.StatusMessage =
            tr("Import stopped: %1 imported").arg(StatusTexts::Applications(out.State.Count));
    }
    if (auto notice = Skipped(out.Skipped))
        report.Notices.push_back(std::move(*notice));
    return report;
}

// The error here is not tied to a bundle, so one handler serves the program's own errors and the
// library's alike, and the notice has neither details nor a button.
ImportReport ImportReport::OfLanguages(const ImportOutcome& out) {
    ImportReport report;
    report.Succeeded = !out.Error && !out.Stopped && out.PrepareError.empty();
    if (out.Error) {
        try {
            std::rethrow_exception(out.Error);
        } catch (const std::exception& e) {
            report.Notices.push_back(
                {tr("Couldn\u2019t read the languages chosen: %1").arg(e.what()), {}, {}, {}});
            Debugging::LogError(e.what(), nullptr, false, nullptr);
        } catch (...) {
            report.Notices.push_back({tr("Couldn\u2019t read the languages chosen"), {}, {}, {}});
            Debugging::LogError("Couldn't read the languages chosen", nullptr, false, nullptr);
        }
    }
    if (auto notice = PrepareError(out.PrepareError))
        report.Notices.push_back(std::move(*notice));
    if (out.Stopped)
        report.StatusMessage = tr("Stopped: some languages chosen are not read yet");
    // Reading languages can skip files just as an import can, and reports them with the same
    // notice, even after a stop.
    if (auto notice = Skipped(out.Skipped))
        report.Notices.push_back(std::move(*notice));
    return report;
}

}  // namespace verbarium::frontend
