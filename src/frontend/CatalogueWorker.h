#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace verbarium {
class TranslatedApps;
}

namespace verbarium::frontend {

// Runs the work on the catalogue registry (imports, language changes, searches, lookups, exports)
// on a thread of its own, one job at a time, so that the window's thread never waits for it.
//
// The registry belongs to this thread: only jobs touch it, and they get it as their argument. A
// job hands its results back to the window's thread itself (QMetaObject::invokeMethod with a
// receiver there, queued), carrying copies or references that stay valid on their own.
//
// A job is a writer (it changes the registry: imports, language changes, search preparation) or a
// reader (searches, lookups). A long writer may call RunWaitingReaders between two steps that
// leave the registry whole (between two bundles of an import), so that a search typed meanwhile
// answers from what is imported so far instead of waiting for the end; the readers that run then
// are those queued before any other writer, so no reader ever runs ahead of a writer queued
// before it.
class CatalogueWorker : public QObject {
    Q_OBJECT

  public:
    using Job = std::function<void(TranslatedApps&)>;

    explicit CatalogueWorker(std::unique_ptr<TranslatedApps> registry, QObject* parent = nullptr);
    // Asks a running import to stop, lets the running job end, drops the jobs still queued, and
    // waits for the thread.
    ~CatalogueWorker() override;

    // Queues job behind the jobs queued before it.
    void Post(Job job, bool reader = false);
    // On the worker's thread, inside a job: runs the readers queued before any writer.
    void RunWaitingReaders();

    // Asks the running import or language reading to stop after the bundle it reads
    // (TranslatedApps::Stopping); what was read stays. Any thread.
    void StopImport() { mStopImport = true; }
    // Whether StopImport was asked since the last ClearStop. Any thread.
    bool StopAsked() const { return mStopImport; }
    // Called by a writer job when it starts, so that an earlier request does not stop it.
    void ClearStop() { mStopImport = false; }

    // Whether a job runs or waits. Any thread.
    bool Busy() const;
    // Blocks the calling thread until no job runs or waits. For tests and for shutting down; the
    // window itself never waits.
    void WaitUntilIdle() const;

    // The registry, for the window's thread only while the worker is idle (tests, and reading what
    // no job can change meanwhile).
    TranslatedApps& Registry() { return *mRegistry; }

  private:
    struct Queued {
        Job Run;
        bool Reader;
    };
    void loop();
    // Runs job, keeping anything it throws from ending the thread (logged).
    void runGuarded(const Job& job);

    std::unique_ptr<TranslatedApps> mRegistry;
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::deque<Queued> mQueue;
    bool mRunning = false;
    bool mQuit = false;
    std::atomic<bool> mStopImport{false};
    QThread* mThread = nullptr;
};

}  // namespace verbarium::frontend
