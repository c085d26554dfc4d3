#pragma once
// TextureCache: GL textures of the sprites (pictures under the asset folder),
// loaded with stb_image on first use and kept for the cache's life.
//
// Pictures are stored with their bottom row first, so texture coordinate (0, 0) is
// the picture's lower-left corner (as UI rectangles and screen pixels run). A
// sprite path that is absolute, climbs out with "..", or names a file that cannot
// be read gets the plain white texture, with one line on stderr per path.
// A picture can be read ahead on a worker thread (Prefetch); everything else,
// the GL calls included, happens on the caller's thread.
// Needs the GL context current in every call, destruction included.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Vector3.h"

namespace engine::gl {

class TextureCache {
public:
    explicit TextureCache(std::string assetDir) : assetDir_(std::move(assetDir)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the sprite at `path` (relative to the asset folder); White() when
    // empty or unreadable. `mipmaps`: for pictures drawn much smaller than they are.
    uint32_t Get(const std::string& path, bool mipmaps = true);
    // The same, but 0 when the path is empty or the picture cannot be read.
    uint32_t GetIfReadable(const std::string& path, bool mipmaps = true);
    // Whether `path` was asked for already (loaded, or found unreadable).
    bool Has(const std::string& path) const;
    // Starts reading the picture at `path` on a worker thread, so that its first Get only
    // uploads it: for a picture the first frame needs, read while the window and the programs
    // are made. Where the build has no threads (the page), the picture is read at its first Get.
    void Prefetch(const std::string& path);
    // Drops the pictures read ahead that nobody has asked for (waiting for reads still under way).
    void DropUnusedPrefetches() { reading_.clear(); }
    // The size in pixels of a sprite loaded by Get (0 x 0 when it is not loaded or unreadable).
    Vector2 SizeOf(const std::string& path) const;
    // A 1x1 white texture: plain colours draw through it.
    uint32_t White();
    // True when `path` is a safe relative path inside the asset folder.
    static bool IsSafeRelativePath(const std::string& path);

private:
    // A picture read from its file: RGBA8, rows bottom first.
    struct Picture {
        std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, nullptr};  // null when unreadable
        int width = 0, height = 0;
        std::string failure;  // why it could not be read
    };
    static Picture Read(const std::string& file);
    uint32_t Load(const std::string& path, bool mipmaps);

    std::string assetDir_;
    uint32_t white_ = 0;
    std::unordered_map<std::string, uint32_t> textures_;             // path -> texture, 0 for pictures that failed
    std::unordered_map<std::string, Vector2> sizes_;                 // path -> pixels, of the pictures loaded
    std::unordered_map<std::string, std::future<Picture>> reading_;  // path -> a read under way (Prefetch)
};

// Uploads RGBA8 pixels (rows bottom first) as a new texture with linear filtering,
// repeating in s and clamped in t; returns its id (owned by the caller). Null `pixels`
// make room for a picture drawn into later (no mipmaps then).
uint32_t UploadRgbaTexture(const unsigned char* pixels, int width, int height, bool mipmaps);

}  // namespace engine::gl
