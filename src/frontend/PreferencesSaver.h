#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace verbarium::frontend {

// Writes the preferences domain a moment after it changes, so that a crash or a killed session
// loses at most that moment of the user's settings, not the whole run's. Tells the window when the
// domain could not be read at launch (a damaged file kept aside) or not be written; after a failed
// write it tries again less often, and says so once per reason.
class PreferencesSaver : public QObject {
    Q_OBJECT
  public:
    explicit PreferencesSaver(QObject* parent = nullptr,
                              std::chrono::milliseconds delay = std::chrono::milliseconds(800));

    // Starts watching; reports at once a problem the domain's loading had.
    void Start();
    // Writes now when anything is unsaved; false when it could not be written (Problem said why).
    bool SaveNow();

  signals:
    // One sentence for the user: what could not be read or written, where, and why.
    void Problem(const QString& text);
    // A write succeeded after a reported failure.
    void Recovered();

  private:
    void check();

    QTimer mTimer;
    std::chrono::milliseconds mDelay;
    QString mLastProblem;
    int mFailures = 0;
    int mWaitTicks = 0;
};

}  // namespace verbarium::frontend
