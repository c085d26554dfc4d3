#pragma once
// Counts every heap allocation of the benchmark program: malloc and its relatives are replaced in this
// binary (operator new, Bullet's allocator, SQLite and the C library all end up in them).

#include <cstdint>

namespace engine::bench {

// Calls of malloc, calloc, realloc (growing or new), aligned_alloc, posix_memalign and memalign so far.
uint64_t HeapAllocations();

}  // namespace engine::bench
