#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace verbarium {
class TranslatedApps;
}

namespace verbarium::frontend {

// Runs the work on the catalogue registry (imports, language changes, searches, lookups, exports)
// on a thread of its own, one job at a time, so that the window's thread never waits for it.
//
// The registry belongs to this thread: only jobs touch it, and they get it as their argument.
// What a job hands back to the window's thread through Deliver is a copy, or refers into a
// published catalogue snapshot (FoundStrings holds the one it was answered from), which nothing
// writes again: the window may read it for as long as it shows it, whatever jobs run meanwhile.
// The hand-over goes through this object's own lock, so that a thread checker sees every result
// pass from one thread to the other.
//
// A job is a writer (imports, language changes, search preparation) or a reader (searches,
// lookups). A long writer may call RunWaitingReaders between two steps that leave the registry
// whole (between two bundles of an import), so that a search typed meanwhile answers from what is
// imported so far (the registry publishes it then) instead of waiting for the end. The readers
// run then in the order queued, ahead of writers queued before them (a language change, another
// import), and the window asks again when each writer ends.
class CatalogueWorker : public QObject {
    Q_OBJECT

  public:
    using Job = std::function<void(TranslatedApps&)>;

    explicit CatalogueWorker(std::unique_ptr<TranslatedApps> registry, QObject* parent = nullptr);
    // Shuts down.
    ~CatalogueWorker() override;
    // Lets the running job end (a job that can stop early is told so by its owner), drops the
    // jobs still queued, and waits for the thread; no job runs after. The window's thread; once is
    // enough.
    void ShutDown();

    // Queues job behind the jobs queued before it. The window's thread.
    void Post(Job job, bool reader = false);
    // From a job: runs show on the thread this object lives on (the window's), soon, in the order
    // delivered. Dropped when this object goes first.
    void Deliver(std::function<void()> show);
    // Lets go of held on the worker's thread, between its jobs (also between two bundles of an
    // import): freeing what only it still holds (a large search's results, the catalogue snapshot
    // they came from) then never keeps the window's thread busy. The window's thread.
    void LetGo(std::shared_ptr<void> held);
    // On the worker's thread, inside a job: runs every reader queued, in order, unless the last
    // readers run so ended less than twice their time ago (readers then wait for a later call,
    // so that they take at most a third of a long writer's time).
    void RunWaitingReaders();

    // Whether a job runs or waits. Any thread.
    bool Busy() const;
    // Whether results delivered wait to be shown on this object's thread. Any thread.
    bool Delivering() const;
    // Blocks the calling thread until no job runs or waits. For tests and for shutting down; the
    // window itself never waits.
    void WaitUntilIdle() const;

    // The registry, for the window's thread only while the worker is idle (tests, and reading what
    // no job can change meanwhile).
    TranslatedApps& Registry() { return *mRegistry; }

  private:
    // Runs what Deliver handed over; queued to this object's thread.
    Q_INVOKABLE void showDelivered();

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
    std::vector<std::function<void()>> mDelivered;
    std::thread mThread;
    // When RunWaitingReaders may run readers again (the worker's thread only).
    std::chrono::steady_clock::time_point mReadersDue{};
};

// The newest of one kind of request to the worker (a search, a lookup). Asking again supersedes
// the request before: its flag is set, so that its job does nothing when it has not started, a
// search stops where it is, and an answer that comes anyway is dropped. The window's thread sets
// the flags; jobs read them.
class LatestRequest {
  public:
    // Supersedes the last request and gives the flag of the new one.
    std::shared_ptr<const std::atomic<bool>> Next() {
        Drop();
        mCurrent = std::make_shared<std::atomic<bool>>(false);
        return mCurrent;
    }
    // Supersedes the last request, without a new one.
    void Drop() { *mCurrent = true; }

  private:
    std::shared_ptr<std::atomic<bool>> mCurrent = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace verbarium::frontend
