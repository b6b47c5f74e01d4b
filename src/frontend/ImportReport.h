#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/model/ImportFailure.h"
#include "catalogue/model/SkippedFile.h"
#include "frontend/ImportOutcome.h"
#include "platform/Exceptions.h"

namespace verbarium::frontend {

// A notice about an import, as the window's notice bar shows it.
struct ImportNotice {
    // One file the import could not read, and why (a NoticeDetail of the bar).
    struct Line {
        QString Bundle;
        // The file, relative to the bundle where it lies inside it.
        QString File;
        // "line:column" where the reader stopped, or "".
        QString Position;
        QString Reason;
    };
    QString Summary;
    QList<Line> Details;
    // The caption of the button that turns on tolerant reading and imports ImportAgain again;
    // "" when the notice offers none.
    QString ActionText;
    std::string ImportAgain;
};

// What the window says when an import or the reading of the languages chosen ends: the notices
// that replace those of the same item, and a message for the status bar. Errors are recorded in
// the diagnostics log as they are read. The texts are the window's, translated as its own.
class ImportReport {
    Q_DECLARE_TR_FUNCTIONS(Window1)
  public:
    std::vector<ImportNotice> Notices;
    // "" when there is nothing to say there.
    QString StatusMessage;
    // Whether the job had no error, prepared the search and was not stopped.
    bool Succeeded = true;

    static ImportReport OfImport(const ImportOutcome& outcome);
    static ImportReport OfLanguages(const ImportOutcome& outcome);

    // The error that ended the import of one bundle, with the file, the reason and the position.
    static ImportNotice Failure(const QString& bundleName, const std::string& bundlePath,
                                const RuntimeException& e);
    // One notice for every bundle of an import that failed (key: the item imported).
    static ImportNotice Failures(const QString& key, const std::vector<ImportFailure>& failures);
    // One notice for every file a tolerant import skipped; none when it skipped none.
    static std::optional<ImportNotice> Skipped(const std::vector<SkippedFile>& skipped);
    // The search's preparation failed; none when error is "".
    static std::optional<ImportNotice> PrepareError(const std::string& error);
};

}  // namespace verbarium::frontend
