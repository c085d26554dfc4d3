#include "platform/render/gl/TextureCache.h"

#include "platform/render/gl/GlApi.h"
#include <stb/stb_image.h>

#include <filesystem>
#include <iostream>

namespace engine::gl {

uint32_t UploadRgbaTexture(const unsigned char* pixels, int width, int height, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

TextureCache::~TextureCache() {
    for (auto& [path, id] : textures_) {
        if (id) glDeleteTextures(1, &id);
    }
    if (white_) glDeleteTextures(1, &white_);
}

bool TextureCache::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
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

uint32_t TextureCache::GetIfReadable(const std::string& path, bool mipmaps) {
    if (path.empty()) return 0;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    const uint32_t id = Load(path, mipmaps);
    textures_.emplace(path, id);
    return id;
}

uint32_t TextureCache::Load(const std::string& path, bool mipmaps) {
    if (!IsSafeRelativePath(path)) {
        std::cerr << "cutpath: sprite path \"" << path << "\" is not a relative path inside the asset folder\n";
        return 0;
    }
    const std::string file = (std::filesystem::path(assetDir_) / path).string();
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        std::cerr << "cutpath: cannot read sprite " << file << ": " << stbi_failure_reason() << '\n';
        return 0;
    }
    const uint32_t id = UploadRgbaTexture(pixels, w, h, mipmaps);
    stbi_image_free(pixels);
    return id;
}

}  // namespace engine::gl
