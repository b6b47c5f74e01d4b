/*
 * Spreads slow reads over helper threads while the calling thread works through its items in its
 * own order. Helpers claim items with takeNext under mMutex, run the callback without the lock,
 * then file the outcome and wake whoever waits. Read claims its own item if it is still free, and
 * otherwise reads others until a helper has finished it. The thread that moves an item from Free
 * to Taken is the one that reads it, which is why no item is read twice.
 */
#include "support/ReadAhead.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace verbarium {

ReadAhead::ReadAhead(std::vector<bool> eligible, unsigned helpers,
                     std::function<void(std::size_t, bool)> read)
    : mRead(std::move(read)),
      mEligible(std::move(eligible)),
      mStates(mEligible.size(), State::Free),
      mErrors(mEligible.size()),
      mCaller(std::this_thread::get_id()) {
    const auto ahead =
        static_cast<std::size_t>(std::count(mEligible.begin(), mEligible.end(), true));
    // The caller reads too, so one thread fewer than the eligible items is enough: with 3 eligible
    // items and 8 helpers asked for, 2 start.
    helpers = static_cast<unsigned>(std::min<std::size_t>(helpers, ahead > 1 ? ahead - 1 : 0));
    for (unsigned h = 0; h < helpers; ++h) {
        try {
            // Threads start in the body, when all members are set up, including mCaller, which is
            // declared after mHelpers.
            mHelpers.emplace_back([this] { helper(); });
        } catch (const std::system_error&) {
            // No thread to be had: the caller reads what is left.
            break;
        }
    }
}

ReadAhead::~ReadAhead() {
    Stop();
    for (std::thread& t : mHelpers)
        t.join();
}

unsigned ReadAhead::DefaultHelpers() {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may give 0 when the number is unknown; that gives no helpers, as one
    // core does.
    return cores > 1 ? std::min(cores - 1, 3u) : 0u;
}

void ReadAhead::Stop() {
    const std::lock_guard lock(mMutex);
    // With mNext at the end takeNext finds nothing more, yet Read can still claim its own item
    // directly.
    mNext = mStates.size();
}

bool ReadAhead::takeNext(std::size_t& item) {
    while (mNext < mStates.size()) {
        const std::size_t i = mNext++;
        if (mEligible[i] && mStates[i] == State::Free) {
            mStates[i] = State::Taken;
            item = i;
            return true;
        }
    }
    return false;
}

void ReadAhead::run(std::size_t item) {
    std::exception_ptr error;
    try {
        mRead(item, std::this_thread::get_id() == mCaller);
    } catch (...) {
        error = std::current_exception();
    }
    // The error is filed before the state becomes Done, both under the lock, so a thread that sees
    // Done also sees the error.
    const std::lock_guard lock(mMutex);
    mErrors[item] = std::move(error);
    mStates[item] = State::Done;
    mDone.notify_all();
}

void ReadAhead::helper() {
    // Below the caller and the window: reading ahead is never what a user waits on first.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 5);
    for (;;) {
        std::size_t item = 0;
        {
            const std::lock_guard lock(mMutex);
            if (!takeNext(item))
                return;
        }
        run(item);
    }
}

void ReadAhead::Read(std::size_t i) {
    std::unique_lock lock(mMutex);
    if (mStates[i] == State::Free) {
        mStates[i] = State::Taken;
        lock.unlock();
        run(i);
        lock.lock();
    }
    while (mStates[i] != State::Done) {
        // A helper is reading it: read another item meanwhile rather than wait idle.
        std::size_t other = 0;
        if (takeNext(other)) {
            lock.unlock();
            run(other);
            lock.lock();
        } else {
            // notify_all is called for whichever item was finished, so the loop checks the state
            // of item i again after each wake-up.
            mDone.wait(lock);
        }
    }
    // The exchange clears the stored error: a second Read(i) returns without throwing.
    if (mErrors[i])
        std::rethrow_exception(std::exchange(mErrors[i], nullptr));
}

}  // namespace verbarium
