#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

namespace verbarium::frontend {

// Paces the progress a job reports from the worker's thread: a folder of many small bundles would
// otherwise flood the window with more reports than it can show. One pacer per reporting thread.
class ProgressPacer {
    Q_DECLARE_TR_FUNCTIONS(Window1)
  public:
    // Lets a report through at most every intervalMs milliseconds.
    explicit ProgressPacer(qint64 intervalMs = 30);

    // Whether a report made now goes to the window: always when force (the first step of a job,
    // whose text differs), else when the interval has passed since the last one that went.
    bool Due(bool force = false) { return DueAt(mClock.elapsed(), force); }
    // As Due, at now milliseconds of the pacer's clock.
    bool DueAt(qint64 now, bool force = false);

    // The line the status bar shows: "Importing “X”… (3 of 12)", the text alone for one step.
    static QString Text(const QString& text, int index, int count);

  private:
    QElapsedTimer mClock;
    qint64 mInterval;
    // When the last report went; long ago at first, so that the first one goes.
    qint64 mLast;
};

}  // namespace verbarium::frontend
