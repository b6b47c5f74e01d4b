#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace verbarium {

// Items that are finished one by one, in order, on the calling thread (each one's outcome filed
// before the next one is looked at), but whose costly middle part, the reading, may run on any
// thread: helper threads read the items ahead of the caller, and the caller, when it reaches an
// item, either finds it read, reads it itself, or reads another item ahead while a helper finishes
// it. Which items helpers may take is fixed at the start; the caller reads the others when it
// reaches them.
//
// read(i, onCaller) runs once for each item the caller asks for with Read (and for the eligible
// items that helpers reach first). It may run on any of the threads (onCaller says whether it runs
// on the one that made this), so it writes only what belongs to item i. What it throws is rethrown
// by Read(i) on the caller.
class ReadAhead {
  public:
    // helpers: the threads to start besides the caller (none when the machine has one core or
    // there is at most one item). Helper threads run at a lower priority than the caller, so that
    // a window's thread is not kept waiting by them.
    ReadAhead(std::vector<bool> eligible, unsigned helpers,
              std::function<void(std::size_t item, bool onCaller)> read);
    // Stops the helpers (an item being read is finished) and waits for them.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // On the caller: returns once item i has been read, reading it here if no helper has taken
    // it; rethrows what its reading threw.
    void Read(std::size_t i);
    // Helpers take no further items.
    void Stop();

    // Helper threads worth starting on this machine: one fewer than its cores, at most three.
    static unsigned DefaultHelpers();

  private:
    enum class State : unsigned char { Free, Taken, Done };
    // Takes the next eligible free item for reading ahead; false when there is none. With mMutex
    // held.
    bool takeNext(std::size_t& item);
    // Reads item, which the calling thread has taken, and marks it done.
    void run(std::size_t item);
    void helper();

    std::function<void(std::size_t, bool)> mRead;
    std::vector<bool> mEligible;
    std::vector<State> mStates;
    std::vector<std::exception_ptr> mErrors;
    std::size_t mNext = 0;
    std::mutex mMutex;
    std::condition_variable mDone;
    std::vector<std::thread> mHelpers;
    std::thread::id mCaller;
};

}  // namespace verbarium
