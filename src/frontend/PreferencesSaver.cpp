#include "frontend/PreferencesSaver.h"

#include "persistence/CFPreferences.h"

namespace verbarium::frontend {

namespace CF = CoreFoundation;

namespace {
// After a failed write, how many ticks to wait before the next try (a full disk or a read-only
// folder seldom mends itself within a second).
constexpr int kTicksAfterFailure = 30;
}  // namespace

PreferencesSaver::PreferencesSaver(QObject* parent, std::chrono::milliseconds delay)
    : QObject(parent), mDelay(delay) {
    mTimer.setInterval(static_cast<int>(mDelay.count()));
    connect(&mTimer, &QTimer::timeout, this, &PreferencesSaver::check);
}

void PreferencesSaver::Start() {
    const std::string problem = CF::CFPreferences::LoadProblem();
    if (!problem.empty())
        emit Problem(QString::fromStdString(problem));
    mTimer.start();
}

bool PreferencesSaver::SaveNow() {
    if (!CF::CFPreferences::Dirty())
        return true;
    if (CF::CFPreferences::Sync()) {
        if (mFailures > 0) {
            mFailures = 0;
            mLastProblem.clear();
            emit Recovered();
        }
        return true;
    }
    ++mFailures;
    mWaitTicks = kTicksAfterFailure;
    const QString text = tr("Your settings could not be saved: %1")
                             .arg(QString::fromStdString(CF::CFPreferences::LastSyncError()));
    if (text != mLastProblem) {
        mLastProblem = text;
        emit Problem(text);
    }
    return false;
}

void PreferencesSaver::check() {
    // Ticks while changes keep coming cost one flag test each; the write follows within a tick.
    if (mWaitTicks > 0) {
        --mWaitTicks;
        return;
    }
    SaveNow();
}

}  // namespace verbarium::frontend
