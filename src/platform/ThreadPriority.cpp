#include "platform/ThreadPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#endif

namespace verbarium::ThreadPriority {

void GiveWayToInteractive() {
#if defined(__linux__)
    // On Linux the niceness belongs to the thread (its id, not the process's).
    const auto self = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    if (errno != 0)
        return;
    ::setpriority(PRIO_PROCESS, self, std::min(now + 5, 19));
#endif
}

}  // namespace verbarium::ThreadPriority
