#pragma once

#include <mutex>

// Clang's thread-safety analysis (-Wthread-safety) checks, at compile time, that a member marked
// VERBARIUM_GUARDED_BY(m) is only touched while m is held. Other compilers ignore the marks.
#if defined(__clang__)
#define VERBARIUM_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define VERBARIUM_THREAD_ATTRIBUTE(x)
#endif
#define VERBARIUM_CAPABILITY(x) VERBARIUM_THREAD_ATTRIBUTE(capability(x))
#define VERBARIUM_SCOPED_CAPABILITY VERBARIUM_THREAD_ATTRIBUTE(scoped_lockable)
#define VERBARIUM_GUARDED_BY(x) VERBARIUM_THREAD_ATTRIBUTE(guarded_by(x))
#define VERBARIUM_ACQUIRE(...) VERBARIUM_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define VERBARIUM_RELEASE(...) VERBARIUM_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))

namespace verbarium {

// A std::mutex that the analysis knows as a lock.
class VERBARIUM_CAPABILITY("mutex") Mutex {
  public:
    void Lock() VERBARIUM_ACQUIRE() { mMutex.lock(); }
    void Unlock() VERBARIUM_RELEASE() { mMutex.unlock(); }

  private:
    std::mutex mMutex;
};

// Holds a Mutex for the scope it lives in.
class VERBARIUM_SCOPED_CAPABILITY MutexLock {
  public:
    explicit MutexLock(Mutex& mutex) VERBARIUM_ACQUIRE(mutex) : mMutex(mutex) { mMutex.Lock(); }
    ~MutexLock() VERBARIUM_RELEASE() { mMutex.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

  private:
    Mutex& mMutex;
};

}  // namespace verbarium
