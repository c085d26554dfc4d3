// The one translation unit that holds the stb libraries' code (image reading,
// PNG writing, TrueType rasterising). Compiled without our warning flags: it is
// third-party code used as it is.
#include "platform/render/gl/PictureMemory.h"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MALLOC(size) engine::gl::PictureAlloc(size)
#define STBI_REALLOC(block, size) engine::gl::PictureRealloc(block, size)
#define STBI_FREE(block) engine::gl::PictureFree(block)
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
