#pragma once

#include <QObject>
#include <QStatusBar>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/model/FoundStrings.h"
#include "frontend/CatalogueWorker.h"
#include "frontend/NoticeBar.h"
#include "frontend/ProgressStatus.h"

namespace verbarium::frontend {

// Exports the window's results: asks where (and in which of ExportFormats), writes the file on
// the catalogue's worker with progress in the status bar, and tells how it went: a notice naming
// the file and the reason when it failed (an existing file stays as it was), else a message.
class ResultsExporter : public QObject {
    Q_OBJECT
  public:
    ResultsExporter(ProgressStatus* status, NoticeBar* notices, QStatusBar* statusBar,
                    QObject* parent);

    // The worker the exports run on; null while there is none.
    void SetWorker(CatalogueWorker* worker) { mWorker = worker; }
    // Shows an export's progress on the window's thread.
    std::function<void(const QString& text, int index, int count)> ShowProgress;
    // Hands progress from the job on the worker to the window, paced as the window's other jobs
    // are (force: at once).
    std::function<void(const QString& text, int index, int count, bool force)> PostProgress;

    // showLangs: the languages whose translations the list shows beside the values, written as
    // columns too.
    // Writes shown, in order, each with its translations from shownIn (the snapshot shown was
    // answered from; the catalogue as it stands when null), to path as a whole: the format is the
    // one ExportFormats::For names. shownLangs, the languages shown beside the results, are the
    // language columns of CSV and JSON, the languages of a TBX glossary and (the first) the
    // target language of a CSV glossary (ResultsExport::Options::Show); when none are, CSV has a
    // column per language and the glossaries every language (a CSV glossary the one most terms
    // are in). Returns false when no worker runs.
    bool Export(const QString& path, const QString& filter, const FoundStrings& shown,
                std::shared_ptr<const CatalogueSnapshot> shownIn, const std::vector<int>& order,
                const std::string& searchLang, const std::vector<std::string>& shownLangs = {});
    // The save dialog: where to export, and in which file type (filter, offered again); "" when
    // cancelled. It opens in folder.
    static QString AskForFile(QWidget* parent, QString& filter, const QString& folder);

  private:
    void exportDone(const QString& path, const QString& name, const QString& error,
                    qsizetype count);

    CatalogueWorker* mWorker = nullptr;
    ProgressStatus* mStatus;
    NoticeBar* mNotices;
    QStatusBar* mStatusBar;
};

}  // namespace verbarium::frontend
