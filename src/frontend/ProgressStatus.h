#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QObject>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

namespace verbarium::frontend {

// The status bar of the main window: the counts while nothing runs; while imports, the reading of
// languages or an export run, what runs, a progress bar and a Cancel button (Escape anywhere in
// the window stops too).
class ProgressStatus : public QObject {
    Q_OBJECT
  public:
    // Fills window's status bar.
    explicit ProgressStatus(QMainWindow* window);

    // "81 strings in 12 applications · de".
    QLabel* Counts;
    QPushButton* CancelBut;

    // An import or the reading of languages is queued: the progress and Cancel show from the
    // first on. Whether it is the first.
    bool BeginLongJob();
    // One has ended: the counts show again after the last (an export's progress, at its next step).
    void EndLongJob();
    bool LongJobsRunning() const { return mLongJobs > 0; }
    // An export runs (beside the long jobs, with progress and no Cancel).
    void SetExporting(bool exporting);
    // Cancel was asked for: "Stopping…" stays until the jobs end.
    void ShowStopping();
    // A job's progress, unless it came late (nothing runs any more) or stopping (the jobs were
    // asked to stop).
    void ShowProgress(const QString& line, int index, int count, bool stopping);

  signals:
    void CancelRequested();

  private:
    void hideProgress();

    QLabel* mProgressText;
    QProgressBar* mProgressBar;
    QShortcut* mCancelKey;
    QStatusBar* mBar;
    int mLongJobs = 0;
    bool mExporting = false;
};

}  // namespace verbarium::frontend
