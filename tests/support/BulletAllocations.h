#pragma once
// For allocation tests that include Bullet: routes Bullet's allocator through the counting malloc of
// AllocationCounter.cpp, so that its allocations count too. Include it in one source of the test.

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "support/AllocationCounter.h"

namespace testsupport {

inline void* BulletAlloc(std::size_t size) { return CountedMalloc(size); }
inline void BulletFree(void* p) { std::free(p); }

// Installed before main: Bullet objects made before and after are all malloc'ed.
inline const bool g_bulletHooked = [] {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    return true;
}();

}  // namespace testsupport
