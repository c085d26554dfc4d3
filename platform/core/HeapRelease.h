#pragma once
// Giving the C heap's free pages back to the system. A burst of allocations freed again (a GL
// driver compiling a shader, a level loading) leaves malloc holding pages nothing uses; glibc
// returns only the top of each arena by itself. Where the C library has no such call (the web
// build), these do nothing.

#include <cstddef>

namespace engine {

// Bytes malloc holds free, over all its arenas; 0 where the C library does not tell.
size_t HeapHeldFree();

// Returns the whole free pages of every arena to the system when malloc holds more than
// `thresholdBytes` free; true when it did. Allocates nothing; costs about a millisecond for a
// heap of tens of megabytes, so it belongs after a load or once every few seconds, not every frame.
bool ReleaseHeldHeap(size_t thresholdBytes);

}  // namespace engine
