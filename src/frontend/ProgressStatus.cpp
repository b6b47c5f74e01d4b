#include "frontend/ProgressStatus.h"

#include <QStatusBar>

#include "frontend/ReturnKey.h"

namespace verbarium::frontend {

ProgressStatus::ProgressStatus(QMainWindow* window) : QObject(window) {
    QStatusBar* bar = window->statusBar();
    mBar = bar;
    Counts = new QLabel;
    Counts->setObjectName(QStringLiteral("counts"));
    Counts->setIndent(8);
    mProgressText = new QLabel;
    mProgressBar = new QProgressBar;
    mProgressBar->setMaximumWidth(120);
    mProgressBar->setTextVisible(false);
    bar->addWidget(Counts, 1);
    bar->addWidget(mProgressText, 1);
    bar->addPermanentWidget(mProgressBar);
    CancelBut = new QPushButton(tr("Cancel"));
    CancelBut->setObjectName(QStringLiteral("cancelBut"));
    CancelBut->setAutoDefault(false);
    CancelBut->setToolTip(tr("Stop after the bundle being read; what was imported stays (Esc)"));
    PressOnReturn(CancelBut);
    bar->addPermanentWidget(CancelBut);
    connect(CancelBut, &QPushButton::clicked, this, &ProgressStatus::CancelRequested);
    // Escape stops an import wherever the focus is; in the search field it clears the term once
    // nothing runs.
    mCancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    mCancelKey->setEnabled(false);
    connect(mCancelKey, &QShortcut::activated, this, &ProgressStatus::CancelRequested);
    bar->setSizeGripEnabled(false);
    mProgressText->hide();
    mProgressBar->hide();
    CancelBut->hide();
}

bool ProgressStatus::BeginLongJob() {
    if (mLongJobs++ != 0)
        return false;
    Counts->hide();
    mProgressText->setText(tr("Waiting\u2026"));
    mProgressBar->setRange(0, 0);
    mProgressText->show();
    mProgressBar->show();
    CancelBut->show();
    mCancelKey->setEnabled(true);
    return true;
}

void ProgressStatus::EndLongJob() {
    if (mLongJobs > 0 && --mLongJobs == 0)
        hideProgress();
}

void ProgressStatus::SetExporting(bool exporting) {
    mExporting = exporting;
    if (!exporting && mLongJobs == 0)
        hideProgress();
}

void ProgressStatus::ShowStopping() {
    if (mLongJobs > 0)
        mProgressText->setText(tr("Stopping\u2026"));
}

void ProgressStatus::ShowProgress(const QString& line, int index, int count, bool stopping) {
    if (mLongJobs == 0 && !mExporting)
        return;  // a late report of a job that has ended
    if (stopping && mLongJobs > 0)
        return;  // "Stopping…" stays
    mProgressText->setText(line);
    // A progress bar repaints itself at once when its value moves, and with it every part of the
    // window waiting to be drawn (a results list of thousands of rows): updates held off while
    // the value is set, it is drawn with the rest when the window next paints.
    mProgressBar->setUpdatesEnabled(false);
    mProgressBar->setRange(0, count > 1 ? count : 0);
    mProgressBar->setValue(index - 1);
    mProgressBar->setUpdatesEnabled(true);
    Counts->hide();
    mProgressText->show();
    mProgressBar->show();
}

void ProgressStatus::hideProgress() {
    mProgressText->hide();
    mProgressBar->hide();
    CancelBut->hide();
    mCancelKey->setEnabled(false);
    // A message of the status bar (what an import did) is drawn over its counts: they come back
    // when it goes, not on top of it.
    if (mBar->currentMessage().isEmpty()) {
        Counts->show();
    } else {
        Counts->hide();
        Counts->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
}

}  // namespace verbarium::frontend
