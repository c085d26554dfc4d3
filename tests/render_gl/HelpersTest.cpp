// The small pieces of the windowed build that need no display: window sizing, the
// pointer's pixel mapping, text decoding, sprite paths, the pictures' memory and normal matrices.

#include <gtest/gtest.h>

#include <vector>

#include "app/windowed/SdlPointer.h"
#include "platform/core/Quaternion.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/PictureMemory.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/TempDir.h"

namespace rendergl {
namespace {

TEST(WindowSize, PortraitThatFitsTheDesktop) {
    struct Case {
        engine::gl::Size2 desktop, window;
    };
    const Case cases[] = {
        {{1920, 1080}, {546, 972}},   // landscape desktop: 90% of its height, 9:16
        {{800, 2000}, {720, 1280}},   // narrow one: 90% of its width instead
        {{1080, 1920}, {972, 1728}},  // a portrait screen: both limits meet
        {{0, 0}, {540, 960}},         // unknown: a default
    };
    for (const Case& c : cases) {
        const engine::gl::Size2 s = engine::gl::GlWindow::PortraitSizeFor(c.desktop);
        EXPECT_EQ(s.width, c.window.width) << c.desktop.width << "x" << c.desktop.height;
        EXPECT_EQ(s.height, c.window.height) << c.desktop.width << "x" << c.desktop.height;
    }
}

TEST(SdlPointerMapping, WindowUnitsToDrawablePixelsFromTheBottomLeft) {
    // A high-DPI window: 400x800 units, 800x1600 pixels.
    EXPECT_EQ(cutpath::SdlPointer::ToPixels(0, 0, 400, 800, 800, 1600), (engine::Vector2{0, 1600}));
    EXPECT_EQ(cutpath::SdlPointer::ToPixels(400, 800, 400, 800, 800, 1600), (engine::Vector2{800, 0}));
    EXPECT_EQ(cutpath::SdlPointer::ToPixels(100, 200, 400, 800, 800, 1600), (engine::Vector2{200, 1200}));
    EXPECT_EQ(cutpath::SdlPointer::ToPixels(10, 20, 540, 960, 540, 960), (engine::Vector2{10, 940}));
}

TEST(Utf8, DecodesLatinTextAndMarksBrokenBytes) {
    std::vector<uint32_t> out;
    engine::gl::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", out);
    EXPECT_EQ(out, (std::vector<uint32_t>{0x41, 0xE9, 0x20AC, 0x1F600}));
    engine::gl::DecodeUtf8(
        "\xFF"
        "a\xC3",
        out);  // a stray byte, a letter, a sequence cut short
    EXPECT_EQ(out, (std::vector<uint32_t>{0xFFFD, 0x61, 0xFFFD}));
    engine::gl::DecodeUtf8("\xE2\x28\xA1", out);  // a lead byte without its continuation
    EXPECT_EQ(out[0], 0xFFFDu);
}

TEST(SpritePaths, OnlyRelativePathsInsideTheAssetFolder) {
    for (const char* ok : {"sprites/hand.png", "a.png", "sprites/./x.png"})
        EXPECT_TRUE(engine::gl::TextureCache::IsSafeRelativePath(ok)) << ok;
    for (const char* bad : {"", "/etc/passwd", "../secret.png", "sprites/../../x.png", ".."})
        EXPECT_FALSE(engine::gl::TextureCache::IsSafeRelativePath(bad)) << bad;
}

// The shipped font loads; a missing or empty file is one error naming it, and leaves no font.
TEST(FontLoad, TheShippedFontLoadsAndAMissingOrEmptyFileIsAnErrorNamingIt) {
    std::string error;
    engine::gl::FontAtlas shipped;
    EXPECT_TRUE(shipped.Load(std::string(CUTPATH_SOURCE_DIR) + "/assets/fonts/DejaVuSans-Bold.ttf", error)) << error;
    EXPECT_TRUE(shipped.IsLoaded());

    engine::testing::TempDir tmp;
    engine::testing::WriteFile(tmp / "empty.ttf", "");
    for (const std::string& path : {tmp / "empty.ttf", tmp / "missing.ttf"}) {
        engine::gl::FontAtlas font;
        error.clear();
        EXPECT_FALSE(font.Load(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_FALSE(font.IsLoaded()) << path;
    }
}

// Fills `size` bytes of `block` with a pattern that depends on `seed`; checks it.
void Fill(void* block, size_t size, unsigned seed) {
    auto* bytes = static_cast<unsigned char*>(block);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 31 + seed);
}
bool Holds(const void* block, size_t size, unsigned seed) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != static_cast<unsigned char>(i * 31 + seed)) return false;
    }
    return true;
}

TEST(PictureMemory, BlocksKeepTheirBytesAcrossGrowingAndShrinkingOnEitherSideOfTheMappedSize) {
    constexpr size_t MAPPED = engine::gl::PICTURE_MAP_BYTES;
    struct Case {
        size_t from, to;
    };
    const Case cases[] = {
        {100, 5000},               // malloc's both sides
        {60000, MAPPED * 3},       // a decoder's growing buffer: from malloc into a mapping
        {MAPPED, MAPPED * 2 + 1},  // mapping to mapping
        {MAPPED * 2, 4000},        // back below
        {0, 64},                   // an empty block grows
    };
    for (const Case& c : cases) {
        void* block = engine::gl::PictureAlloc(c.from);
        ASSERT_NE(block, nullptr) << c.from;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << c.from;
        Fill(block, c.from, 7);
        void* moved = engine::gl::PictureRealloc(block, c.to);
        ASSERT_NE(moved, nullptr) << c.from << " -> " << c.to;
        EXPECT_TRUE(Holds(moved, std::min(c.from, c.to), 7)) << c.from << " -> " << c.to;
        Fill(moved, c.to, 9);  // the whole new size is writable
        EXPECT_TRUE(Holds(moved, c.to, 9));
        engine::gl::PictureFree(moved);
    }
    void* fresh = engine::gl::PictureRealloc(nullptr, MAPPED);  // as realloc: null allocates
    ASSERT_NE(fresh, nullptr);
    Fill(fresh, MAPPED, 3);
    engine::gl::PictureFree(fresh);
    engine::gl::PictureFree(nullptr);
}

TEST(GlMath, NormalMatrixUndoesNonUniformScale) {
    const engine::Matrix4x4 m = engine::Matrix4x4::TRS({1, 2, 3}, engine::Quaternion::Euler(0, 90, 0), {2, 1, 4});
    const engine::gl::Matrix3 n = engine::gl::NormalMatrix(m);
    // A normal along local x (scaled by 2) stays perpendicular to the scaled surface: it ends up
    // along world -z... turned by the rotation and divided by the scale.
    const engine::Vector3 local{1, 0, 0};
    const engine::Vector3 world{n[0] * local.x + n[3] * local.y + n[6] * local.z,
                                n[1] * local.x + n[4] * local.y + n[7] * local.z,
                                n[2] * local.x + n[5] * local.y + n[8] * local.z};
    const engine::Vector3 want = engine::Quaternion::Euler(0, 90, 0) * engine::Vector3{0.5f, 0, 0};
    EXPECT_NEAR(world.x, want.x, 1e-5f);
    EXPECT_NEAR(world.y, want.y, 1e-5f);
    EXPECT_NEAR(world.z, want.z, 1e-5f);
    EXPECT_LT(engine::gl::Determinant3(engine::Matrix4x4::TRS({}, {}, {-1, 1, 1})), 0.0f);
    EXPECT_EQ(engine::gl::NormalMatrix(engine::Matrix4x4::TRS({}, {}, {1, 0, 1})),
              engine::gl::Matrix3{});  // flat: zeros
}

TEST(GlMath, WorldMatrixIsTheChainOfLocalPoses) {
    engine::Scene scene;
    engine::Transform* parent = scene.CreateGameObject("Parent")->GetTransform();
    engine::Transform* child = scene.CreateGameObject("Child", parent)->GetTransform();
    parent->SetLocalPosition({1, 0, 0});
    parent->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({1, 0, 0});
    const engine::Vector3 p = engine::gl::WorldMatrix(*child).MultiplyPoint3x4({0, 0, 0});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);  // one unit along the parent's x, turned up and doubled
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    const engine::Vector3 q = child->Position();
    EXPECT_NEAR(q.x, p.x, 1e-5f);  // as the Transform itself says
    EXPECT_NEAR(q.y, p.y, 1e-5f);
    scene.Clear(false);
}

}  // namespace
}  // namespace rendergl
