/*
 * Exports run in two steps: AskForFile settles a path and a file type, then Export posts a job to
 * the catalogue worker and returns at once. The job builds the rows in the order shown, looks up
 * their translations, renders the whole file in memory and only then hands it to AtomicFile. Its
 * outcome comes back through Deliver to exportDone, which ends the exporting state and shows a
 * message or a notice. ShowProgress and PostProgress are called without a check, so both must be
 * set before Export.
 */
#include "frontend/ResultsExporter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <sstream>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/views/ResultsExport.h"
#include "frontend/ExportFormats.h"
#include "frontend/FileWriting.h"
#include "frontend/StatusTexts.h"
#include "platform/AtomicFile.h"
#include "support/Debugging.h"

namespace verbarium::frontend {

namespace {

// The key of the export's notice, so that the next export's result replaces it.
const QString kExportNotice = QStringLiteral("export");

}  // namespace

ResultsExporter::ResultsExporter(ProgressStatus* status, NoticeBar* notices, QStatusBar* statusBar,
                                 QObject* parent)
    : QObject(parent), mStatus(status), mNotices(notices), mStatusBar(statusBar) {}

// filter works both ways: on entry it picks the preselected file type (the first one when empty),
// and it is overwritten only when the dialog is accepted, so cancelling keeps the caller's choice.
QString ResultsExporter::AskForFile(QWidget* parent, QString& filter, const QString& folder) {
    QFileDialog dialog(parent, tr("Export Results"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(ExportFormats::Filters());
    dialog.selectNameFilter(filter.isEmpty() ? ExportFormats::Filters().first() : filter);
    dialog.setDefaultSuffix(ExportFormats::SuffixOf(dialog.selectedNameFilter()));
    // The default suffix is what Qt adds to a name typed without one, so it has to follow each
    // change of file type.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        dialog.setDefaultSuffix(ExportFormats::SuffixOf(chosen));
    });
    dialog.selectFile(tr("Verbarium results"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

// The references and the order shown go to the worker, which makes the rows: the window's thread
// copies no text.
bool ResultsExporter::Export(const QString& path, const QString& filter, const FoundStrings& shown,
                             std::shared_ptr<const CatalogueSnapshot> shownIn,
                             const std::vector<int>& order, const std::string& searchLang,
                             const std::vector<std::string>& shownLangs) {
    if (!mWorker)
        return false;
    const ExportFormat& format = ExportFormats::For(path, filter);
    const QString name = QFileInfo(path).fileName();
    ResultsExport::Options options;
    options.Kind = format.Kind;
    options.Bom = format.Bom;
    options.SearchLang = searchLang;
    options.ToolVersion = VERBARIUM_VERSION;
    options.Show = shownLangs;
    // Set before the job is posted; exportDone takes it back on success and on failure alike.
    mStatus->SetExporting(true);
    ShowProgress(tr("Exporting \u201C%1\u201D\u2026").arg(name), 1, 1);
    // The job outlives this call, so it captures its data by value; its copy of shownIn keeps
    // alive the snapshot that shown refers into.
    mWorker->Post(
        [this, path, name, options, shown, shownIn, order](TranslatedApps& apps) {
            std::vector<Tuple> found;
            found.reserve(order.size());
            // order holds row numbers of shown: {2, 0} writes row 2 first, then row 0.
            for (const int row : order)
                found.push_back(shown.Row(static_cast<std::size_t>(row)));
            QString error;
            try {
                std::ostringstream out;
                const int total = static_cast<int>(found.size());
                // The translations are an argument of Write, so they are all looked up before any
                // output is made, and the progress counts that lookup.
                ResultsExport::Write(out, found,
                                     ResultsExport::TranslationsFrom(
                                         shownIn ? shownIn : apps.Snapshot(), found, options.Kind,
                                         options.SearchLang,
                                         [&](std::size_t i) {
                                             PostProgress(
                                                 tr("Exporting \u201C%1\u201D\u2026").arg(name),
                                                 static_cast<int>(i + 1), total, i == 0);
                                         }),
                                     options);
                AtomicFile::Write(path.toStdString(), std::move(out).str());
            } catch (const std::exception& e) {
                // An empty error means success to exportDone, so this text is also what marks the
                // job as failed.
                error = FailureReason(e);
                Debugging::LogError(e.what(), nullptr, false, nullptr);
            }
            // exportDone touches widgets, which Qt allows only on the GUI thread, so the job does
            // not call it directly.
            mWorker->Deliver([this, path, name, error, count = found.size()] {
                exportDone(path, name, error, static_cast<qsizetype>(count));
            });
        },
        true);
    return true;
}

void ResultsExporter::exportDone(const QString& path, const QString& name, const QString& error,
                                 qsizetype count) {
    mStatus->SetExporting(false);
    if (!error.isEmpty()) {
        mNotices->AddNotice(StatusTexts::ExportFailed(path, error), {}, {}, {}, kExportNotice);
        return;
    }
    // A success also takes away the notice an earlier failed export left.
    mNotices->RemoveNotices(kExportNotice);
    mStatusBar->showMessage(StatusTexts::Exported(count, name), 5000);
}

}  // namespace verbarium::frontend
