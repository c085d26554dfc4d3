#pragma once
// Counting allocator for the "allocates nothing" tests: a test executable that
// compiles AllocationCounter.cpp gets a global operator new (all forms) that
// counts every call before handing out malloc'ed memory.

#include <cstddef>

namespace testsupport {

// Allocations made through operator new (and CountedMalloc) since the program started.
long Allocations();
// Counted malloc, for libraries with allocator hooks of their own (Bullet's).
void* CountedMalloc(std::size_t size);

}  // namespace testsupport
