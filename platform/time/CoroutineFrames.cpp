#include "platform/time/CoroutineFrames.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CUTPATH_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CUTPATH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CUTPATH_POISON(p, n) ((void)(p), (void)(n))
#define CUTPATH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::CoroutineFrames {
namespace {

// One size of block: a slab of `count` blocks of `size` bytes and a stack of the free ones.
struct BlockClass {
    size_t size;   // bytes per block, a multiple of operator new's alignment (so every block keeps it)
    size_t count;  // blocks in the slab
    std::unique_ptr<std::byte[]> slab = nullptr;
    std::unique_ptr<std::byte*[]> free = nullptr;  // the free blocks, the most recently given back on top
    size_t freeCount = 0;

    bool Holds(const void* p) const {
        const std::byte* b = static_cast<const std::byte*>(p);
        return slab && b >= slab.get() && b < slab.get() + size * count;
    }
};

// Sized for the sequences a level runs at once (a few per piece, the hero's, the screens'), in
// bytes: 48 KB in all, taken once at the first sequence of the process. Never freed, so frames
// ended during static destruction still find their class.
std::array<BlockClass, 3>& Classes() {
    static auto* classes = new std::array<BlockClass, 3>{{{256, 64}, {512, 32}, {1024, 16}}};
    return *classes;
}

BlockClass* ClassFor(size_t bytes) {
    for (BlockClass& c : Classes()) {
        if (bytes <= c.size) return &c;
    }
    return nullptr;
}

void Fill(BlockClass& c) {
    c.slab.reset(new std::byte[c.size * c.count]);
    c.free.reset(new std::byte*[c.count]);
    for (size_t i = 0; i < c.count; ++i) c.free[i] = c.slab.get() + (c.count - 1 - i) * c.size;
    c.freeCount = c.count;
    CUTPATH_POISON(c.slab.get(), c.size * c.count);
}

}  // namespace

void* Allocate(size_t bytes) {
    BlockClass* c = ClassFor(bytes);
    if (!c) return ::operator new(bytes);
    if (!c->slab) Fill(*c);
    if (c->freeCount == 0) return ::operator new(bytes);
    std::byte* block = c->free[--c->freeCount];
    CUTPATH_UNPOISON(block, c->size);
    return block;
}

void Free(void* frame, size_t bytes) {
    BlockClass* c = ClassFor(bytes);
    if (!c || !c->Holds(frame)) {
        ::operator delete(frame);
        return;
    }
    CUTPATH_POISON(frame, c->size);
    c->free[c->freeCount++] = static_cast<std::byte*>(frame);
}

}  // namespace engine::CoroutineFrames
