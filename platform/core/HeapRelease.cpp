/*
 * Asks glibc to return free heap memory to the system once more than a threshold is held;
 * elsewhere it reports zero and false.
 */
#include "platform/core/HeapRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

size_t HeapHeldFree() {
#if defined(__GLIBC__)
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

bool ReleaseHeldHeap(size_t thresholdBytes) {
#if defined(__GLIBC__)
    if (HeapHeldFree() <= thresholdBytes) return false;
    malloc_trim(0);
    return true;
#else
    (void)thresholdBytes;
    return false;
#endif
}

}  // namespace engine
