#pragma once
// Counts calls of the global operator new in this benchmark binary (all threads, all variants).

#include <cstdint>

namespace engine::bench {

// Number of operator new calls since the program started.
uint64_t AllocationCount();

}  // namespace engine::bench
