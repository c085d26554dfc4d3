// The GL window and texture upload on this machine's GL: a software rasteriser is given no
// multisampling (every sample would cost a shaded pixel and frame-buffer memory), and the
// mipmap chain of a picture is the alpha-weighted mean of the level above it.

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/TextureCache.h"
#include "render_gl/OffscreenGame.h"

namespace rendergl {
namespace {

// An offscreen window asking for `samples` MSAA samples; fails the test when it does not open.
void OpenWindow(engine::gl::GlWindow& window, int samples) {
    engine::gl::WindowOptions options;
    options.offscreen = true;
    options.resizable = false;
    options.width = 64;
    options.height = 64;
    options.multisamples = samples;
    std::string error;
    ASSERT_TRUE(window.Open(options, error)) << error;
}

bool SoftwareGl() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
}

TEST(GlWindowSamples, ASoftwareGlDrawsWithoutMultisamplingEvenWhenAskedFor) {
    engine::gl::GlWindow window;
    OpenWindow(window, 4);
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (!SoftwareGl()) GTEST_SKIP() << "a GPU driver keeps the samples it was asked for";
    EXPECT_EQ(window.Multisamples(), 0);
    EXPECT_EQ(samples, 0);
    // The window still draws.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<unsigned char, 4> pixel{};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[1], 255);
}

TEST(MipmapChain, EachLevelIsTheAlphaWeightedMeanOfTheOneAbove) {
    engine::gl::GlWindow window;
    OpenWindow(window, 0);
    // 4x2: left 2x2 three red texels and one clear black one; right 2x2 opaque white and black.
    const unsigned char pixels[] = {
        255, 0, 0, 255, 0,   0, 0, 0,   255, 255, 255, 255, 0, 0, 0, 255,  // bottom row
        255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255,  // top row
    };
    const uint32_t texture = engine::gl::UploadRgbaTexture(pixels, 4, 2, true);
    ASSERT_NE(texture, 0u);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &w1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_HEIGHT, &h1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &w2);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_HEIGHT, &h2);
    EXPECT_EQ(w1, 2);
    EXPECT_EQ(h1, 1);
    EXPECT_EQ(w2, 1);
    EXPECT_EQ(h2, 1);

    std::vector<unsigned char> level1(2 * 1 * 4), level2(4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1.data());
    glGetTexImage(GL_TEXTURE_2D, 2, GL_RGBA, GL_UNSIGNED_BYTE, level2.data());
    // The clear texel does not darken its neighbours: pure red at three quarters cover.
    EXPECT_EQ((std::vector<unsigned char>{level1.begin(), level1.begin() + 4}),
              (std::vector<unsigned char>{255, 0, 0, 191}));
    EXPECT_EQ((std::vector<unsigned char>{level1.begin() + 4, level1.end()}),
              (std::vector<unsigned char>{128, 128, 128, 255}));
    // Level 2 weighs the red (alpha 0.75) against the grey (alpha 1).
    EXPECT_EQ(level2[3], 223);
    EXPECT_NEAR(level2[0], (255 * 0.75 + 128) / 1.75, 1.0);
    EXPECT_NEAR(level2[1], 128 / 1.75, 1.0);
    glDeleteTextures(1, &texture);
}

// Level 0 of `texture` as RGBA8 rows.
std::vector<unsigned char> TexturePixels(uint32_t texture, const engine::Vector2& size) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST(TextureCachePrefetch, APictureReadAheadIsTheOneReadWhenFirstAskedFor) {
    engine::gl::GlWindow window;
    OpenWindow(window, 0);
    struct Case {
        const char* path;
        bool readable;
    };
    const Case cases[] = {
        {"sprites/sky_clouds.png", true},  // the sky's own picture, read ahead by the renderer
        {"sprites/hand.png", true},
        {"sprites/no_such_picture.png", false},  // white, as when read on first use
        {"../assets/sprites/hand.png", false},   // refused before any read
    };
    for (const Case& c : cases) {
        engine::gl::TextureCache ahead(AssetPath("")), plain(AssetPath(""));
        ahead.Prefetch(c.path);
        ahead.Prefetch(c.path);  // a second ask reads nothing more
        const uint32_t read = ahead.Get(c.path), wanted = plain.Get(c.path);
        EXPECT_EQ(read == ahead.White(), !c.readable) << c.path;
        EXPECT_EQ(ahead.SizeOf(c.path), plain.SizeOf(c.path)) << c.path;
        if (!c.readable) continue;
        EXPECT_EQ(TexturePixels(read, ahead.SizeOf(c.path)), TexturePixels(wanted, plain.SizeOf(c.path))) << c.path;
    }
    // A read ahead nobody asks for is dropped; the picture is then read when first asked for.
    engine::gl::TextureCache cache(AssetPath(""));
    cache.Prefetch("sprites/hand.png");
    cache.DropUnusedPrefetches();
    EXPECT_FALSE(cache.Has("sprites/hand.png"));
    EXPECT_NE(cache.Get("sprites/hand.png"), cache.White());
    EXPECT_EQ(cache.SizeOf("sprites/hand.png"), (engine::Vector2{256.0f, 256.0f}));
}

}  // namespace
}  // namespace rendergl
