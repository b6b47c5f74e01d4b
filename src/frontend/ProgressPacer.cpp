#include "frontend/ProgressPacer.h"

namespace verbarium::frontend {

ProgressPacer::ProgressPacer(qint64 intervalMs) : mInterval(intervalMs), mLast(-1000 - intervalMs) {
    mClock.start();
}

bool ProgressPacer::DueAt(qint64 now, bool force) {
    if (!force && now - mLast < mInterval)
        return false;
    mLast = now;
    return true;
}

QString ProgressPacer::Text(const QString& text, int index, int count) {
    // In one pass: a "%2" in a bundle's name stays as it is.
    return count > 1 ? tr("%1 (%2 of %3)").arg(text, QString::number(index), QString::number(count))
                     : text;
}

}  // namespace verbarium::frontend
