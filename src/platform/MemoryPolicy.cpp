#include "platform/MemoryPolicy.h"

// <cstdlib> brings the C library's own macros (__GLIBC__) that say which library it is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace verbarium::MemoryPolicy {

void ReturnLargeBlocks() {
#if defined(__GLIBC__)
    // A threshold set once also keeps the library from moving it (and the trim threshold).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace verbarium::MemoryPolicy
