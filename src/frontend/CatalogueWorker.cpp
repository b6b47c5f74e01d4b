#include "frontend/CatalogueWorker.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "catalogue/imports/TranslatedApps.h"
#include "platform/ThreadPriority.h"
#include "support/Debugging.h"

namespace verbarium::frontend {

CatalogueWorker::CatalogueWorker(std::unique_ptr<TranslatedApps> registry, QObject* parent)
    : QObject(parent), mRegistry(std::move(registry)) {
    mThread = std::thread([this] { loop(); });
}

CatalogueWorker::~CatalogueWorker() {
    ShutDown();
}

void CatalogueWorker::ShutDown() {
    if (!mThread.joinable())
        return;
    {
        std::lock_guard lock(mMutex);
        mQueue.clear();
        mQuit = true;
    }
    mChanged.notify_all();
    mThread.join();
}

void CatalogueWorker::Deliver(std::function<void()> show) {
    bool first = false;
    {
        std::lock_guard lock(mMutex);
        first = mDelivered.empty();
        mDelivered.push_back(std::move(show));
    }
    // One call takes everything delivered until it runs.
    if (first)
        QMetaObject::invokeMethod(this, "showDelivered", Qt::QueuedConnection);
}

bool CatalogueWorker::Delivering() const {
    std::lock_guard lock(mMutex);
    return !mDelivered.empty();
}

void CatalogueWorker::showDelivered() {
    std::vector<std::function<void()>> delivered;
    {
        std::lock_guard lock(mMutex);
        delivered.swap(mDelivered);
    }
    for (auto& show : delivered)
        show();
}

void CatalogueWorker::Post(Job job, bool reader) {
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back({std::move(job), reader});
    }
    mChanged.notify_all();
}

bool CatalogueWorker::Busy() const {
    std::lock_guard lock(mMutex);
    return mRunning || !mQueue.empty();
}

void CatalogueWorker::WaitUntilIdle() const {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mQuit || (!mRunning && mQueue.empty()); });
}

void CatalogueWorker::runGuarded(const Job& job) {
    try {
        job(*mRegistry);
    } catch (const std::exception& e) {
        // A job reports its own errors; one that escapes must not end the thread.
        Debugging::LogError(e.what(), nullptr, false, nullptr);
    } catch (...) {
        Debugging::LogError("A catalogue job failed", nullptr, false, nullptr);
    }
}

void CatalogueWorker::LetGo(std::shared_ptr<void> held) {
    Post([held = std::move(held)](TranslatedApps&) mutable { held.reset(); }, true);
}

void CatalogueWorker::RunWaitingReaders() {
    // Readers take at most a third of the worker's time while a writer runs: a search over a
    // catalogue that grows (hundreds of thousands of results, ranked) may take longer than the
    // typist's next letter, and running one between every two bundles would stretch the import
    // many times over. The next batch waits twice as long as the last one took.
    const auto start = std::chrono::steady_clock::now();
    if (start < mReadersDue)
        return;
    for (;;) {
        Job job;
        {
            std::lock_guard lock(mMutex);
            if (mQuit)
                return;
            const auto reader = std::find_if(mQueue.begin(), mQueue.end(),
                                             [](const Queued& q) { return q.Reader; });
            if (reader == mQueue.end())
                break;
            job = std::move(reader->Run);
            mQueue.erase(reader);
        }
        runGuarded(job);
    }
    const auto end = std::chrono::steady_clock::now();
    mReadersDue = end + 2 * (end - start);
}

void CatalogueWorker::loop() {
    // Imports, language loads and searches run here and on the helpers this thread starts: they
    // give way whenever the window's thread has work to do.
    ThreadPriority::GiveWayToInteractive();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mMutex);
            mRunning = false;
            mChanged.notify_all();
            mChanged.wait(lock, [this] { return mQuit || !mQueue.empty(); });
            if (mQuit)
                return;
            job = std::move(mQueue.front().Run);
            mQueue.pop_front();
            mRunning = true;
        }
        runGuarded(job);
    }
}

}  // namespace verbarium::frontend
