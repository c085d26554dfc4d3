/*
 * Replaces the global operator new and delete so that allocations through them raise one shared
 * counter. Both counting helpers count before they allocate, so a request that ends in bad_alloc
 * is counted too. Deletes leave the counter alone, which makes it a running total, not a number of
 * live blocks.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace testsupport {

namespace {
std::atomic<long> g_allocations{0};

void* CountedAlignedMalloc(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 100 bytes at 64
    // become 163 / 64 * 64 = 128.
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

long Allocations() { return g_allocations.load(); }

void* CountedMalloc(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which the check below would take for exhausted memory.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace testsupport

void* operator new(std::size_t size) { return testsupport::CountedMalloc(size); }
void* operator new[](std::size_t size) { return testsupport::CountedMalloc(size); }
void* operator new(std::size_t size, std::align_val_t align) { return testsupport::CountedAlignedMalloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) {
    return testsupport::CountedAlignedMalloc(size, align);
}
// Memory from malloc and aligned_alloc alike goes back through free, so the size and alignment
// arguments can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
