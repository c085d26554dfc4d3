#pragma once
// PictureMemory: the memory stb_image decodes pictures into. Blocks of PICTURE_MAP_BYTES and
// more are mapped from the system and unmapped when freed, whichever thread decoded them:
// malloc would keep a worker thread's freed pictures in that thread's own arena for the rest of
// the run (TextureCache::Prefetch decodes on a worker). Smaller blocks, every block on the page
// and every block under AddressSanitizer (whose checks see only malloc's) come from malloc.
// Thread-safe.

#include <cstddef>

namespace engine::gl {

inline constexpr size_t PICTURE_MAP_BYTES = size_t{256} << 10;

void* PictureAlloc(size_t size);
// As realloc: the block's contents up to the smaller size are kept; null `block` allocates.
void* PictureRealloc(void* block, size_t size);
// Frees a block of PictureAlloc or PictureRealloc; null does nothing.
void PictureFree(void* block);

}  // namespace engine::gl
