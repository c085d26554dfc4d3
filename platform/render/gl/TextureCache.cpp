/*
 * Turns picture files under the asset folder into GL textures, each path loaded when first asked
 * for and then kept until the cache is destroyed. Get and GetIfReadable share one table; on a
 * miss, Load checks the path, takes the pixels from a read started by Prefetch or reads them
 * itself, and uploads them with their mipmaps. Only the file reading may happen on a worker
 * thread; uploads and deletions need the GL context current on the calling thread.
 */
#include "platform/render/gl/TextureCache.h"

#include "platform/render/gl/GlApi.h"
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

namespace engine::gl {

namespace {

// The next mipmap level of RGBA8 `src` (w x h): each texel the mean of up to 2x2 below it,
// its colour weighted by alpha so that clear texels do not darken the edges of a picture.
void HalveRgba(const std::vector<unsigned char>& src, int w, int h, std::vector<unsigned char>& out, int& ow, int& oh) {
    // Halves round down but stop at 1, the sizes GL expects of successive levels: 5 x 3 gives 2 x
    // 1, then 1 x 1.
    ow = std::max(1, w / 2);
    oh = std::max(1, h / 2);
    out.assign(static_cast<size_t>(ow) * static_cast<size_t>(oh) * 4, 0);
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            float rgb[3] = {0, 0, 0}, alpha = 0;
            int n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // The clamp matters once a side is down to 1: the same texel is then counted
                    // twice instead of reading past the end.
                    const int sx = std::min(w - 1, x * 2 + dx), sy = std::min(h - 1, y * 2 + dy);
                    const unsigned char* p = &src[(static_cast<size_t>(sy) * static_cast<size_t>(w) + sx) * 4];
                    const float a = p[3] / 255.0f;
                    for (int c = 0; c < 3; ++c) rgb[c] += p[c] * a;
                    alpha += a;
                    ++n;
                }
            }
            unsigned char* q = &out[(static_cast<size_t>(y) * static_cast<size_t>(ow) + x) * 4];
            // One opaque red texel among three clear ones keeps its full 255 red, and its alpha
            // becomes 64. Dividing by the summed alpha needs the guard for an all-clear block.
            for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(alpha > 0 ? std::lround(rgb[c] / alpha) : 0);
            q[3] = static_cast<unsigned char>(std::lround(alpha / static_cast<float>(n) * 255.0f));
        }
    }
}

}  // namespace

uint32_t UploadRgbaTexture(const unsigned char* pixels, int width, int height, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Repeating across lets the sky's panorama turn past its edge; clamping upwards keeps the top
    // and bottom rows from blending into each other.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Null pixels only reserve storage, so there is nothing to halve.
    if (mipmaps && pixels) {
        // Made here rather than by glGenerateMipmap: a software driver builds those with a
        // shader it compiles on first use, a long stall in the middle of play.
        std::vector<unsigned char> level(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4),
            next;
        int w = width, h = height;
        // Runs until both sides are 1, because a mipmapped filter treats a texture with an
        // incomplete chain as unusable. HalveRgba takes the old size by value, so w and h can also
        // receive the new one.
        for (int k = 1; w > 1 || h > 1; ++k) {
            HalveRgba(level, w, h, next, w, h);
            glTexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
            level.swap(next);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps, so a single-level texture needs this to
        // be sampled at all.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

TextureCache::~TextureCache() {
    for (auto& [path, id] : textures_) {
        // Failed paths are stored as 0 and own no texture. The white fallback is never entered in
        // the table, so it is deleted once, below.
        if (id) glDeleteTextures(1, &id);
    }
    if (white_) glDeleteTextures(1, &white_);
}

bool TextureCache::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path components, so "a/../b" is refused while a file named "..a" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

uint32_t TextureCache::White() {
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white_ = UploadRgbaTexture(pixel, 1, 1, false);
    }
    return white_;
}

uint32_t TextureCache::Get(const std::string& path, bool mipmaps) {
    const uint32_t id = GetIfReadable(path, mipmaps);
    return id ? id : White();
}

// Entries are keyed by path alone, so the first request decides about mipmaps for later ones too.
uint32_t TextureCache::GetIfReadable(const std::string& path, bool mipmaps) {
    if (path.empty()) return 0;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    const uint32_t id = Load(path, mipmaps);
    // A failure is stored as well, so a bad file is tried and reported once, not every frame.
    textures_.emplace(path, id);
    return id;
}

// Makes no GL calls, which lets Prefetch run it on a worker. Rows come bottom first, as GL
// expects, and always with four channels.
TextureCache::Picture TextureCache::Read(const std::string& file) {
    Picture picture;
    int channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // this thread's own setting: reads may run on a worker
    picture.pixels = {stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4), stbi_image_free};
    if (!picture.pixels) picture.failure = stbi_failure_reason();
    return picture;
}

void TextureCache::Prefetch(const std::string& path) {
#ifndef __EMSCRIPTEN__
    if (!IsSafeRelativePath(path) || textures_.count(path) || reading_.count(path)) return;
    try {
        reading_.emplace(path,
                         std::async(std::launch::async, Read, (std::filesystem::path(assetDir_) / path).string()));
    } catch (const std::system_error&) {
        // No thread to be had: the picture is read when first asked for.
    }
#else
    (void)path;
#endif
}

uint32_t TextureCache::Load(const std::string& path, bool mipmaps) {
    if (!IsSafeRelativePath(path)) {
        std::cerr << "cutpath: sprite path \"" << path << "\" is not a relative path inside the asset folder\n";
        return 0;
    }
    const std::string file = (std::filesystem::path(assetDir_) / path).string();
    Picture picture;
    if (auto ahead = reading_.find(path); ahead != reading_.end()) {
        // Waits if the worker is still reading. The result can be taken only once, hence the
        // erase.
        picture = ahead->second.get();
        reading_.erase(ahead);
    } else {
        picture = Read(file);
    }
    if (!picture.pixels) {
        std::cerr << "cutpath: cannot read sprite " << file << ": " << picture.failure << '\n';
        return 0;
    }
    const uint32_t id = UploadRgbaTexture(picture.pixels.get(), picture.width, picture.height, mipmaps);
    sizes_[path] = {static_cast<float>(picture.width), static_cast<float>(picture.height)};
    return id;
}

// Also true for a path that failed to load, but not for one that has only been prefetched.
bool TextureCache::Has(const std::string& path) const { return textures_.count(path) != 0; }

// Gives a default Vector2 until the picture has loaded successfully; asking for the size does not
// load it.
Vector2 TextureCache::SizeOf(const std::string& path) const {
    const auto it = sizes_.find(path);
    return it == sizes_.end() ? Vector2{} : it->second;
}

}  // namespace engine::gl
