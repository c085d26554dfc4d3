#pragma once
// Storage of coroutine frames: blocks of a few fixed sizes held for the whole process and handed out
// again as sequences end, so starting a timed sequence in the middle of play takes nothing from the
// heap. A frame larger than the largest block, or one that finds every block of its size taken, comes
// from the heap as usual. Main thread only (as the schedulers are).

#include <cstddef>

namespace engine::CoroutineFrames {

// A frame of `bytes` bytes, aligned for any type (as operator new aligns).
void* Allocate(size_t bytes);
// Gives back a frame from Allocate of the same `bytes`.
void Free(void* frame, size_t bytes);

}  // namespace engine::CoroutineFrames
