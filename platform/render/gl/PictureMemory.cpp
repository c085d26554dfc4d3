#include "platform/render/gl/PictureMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__) && defined(__unix__)
#include <sys/mman.h>
#define CUTPATH_PICTURES_MAPPED 1
#endif

namespace engine::gl {

namespace {

// In front of each block: its size and where it came from; 16 bytes keep the block as aligned
// as malloc's.
struct alignas(16) Header {
    size_t size;  // bytes the caller asked for
    bool mapped;  // from mmap (else from malloc)
};

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

}  // namespace

void* PictureAlloc(size_t size) {
    const size_t total = sizeof(Header) + size;
    void* raw = nullptr;
    bool mapped = false;
#ifdef CUTPATH_PICTURES_MAPPED
    if (size >= PICTURE_MAP_BYTES) {
        raw = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) return nullptr;
        mapped = true;
    }
#endif
    if (!mapped) raw = std::malloc(total);
    if (!raw) return nullptr;
    Header* header = static_cast<Header*>(raw);
    *header = {size, mapped};
    return header + 1;
}

void* PictureRealloc(void* block, size_t size) {
    if (!block) return PictureAlloc(size);
    void* grown = PictureAlloc(size);
    if (!grown) return nullptr;  // the old block stays, as with realloc
    std::memcpy(grown, block, std::min(size, HeaderOf(block)->size));
    PictureFree(block);
    return grown;
}

void PictureFree(void* block) {
    if (!block) return;
    Header* header = HeaderOf(block);
#ifdef CUTPATH_PICTURES_MAPPED
    if (header->mapped) {
        munmap(header, sizeof(Header) + header->size);
        return;
    }
#endif
    std::free(header);
}

}  // namespace engine::gl
