#pragma once
// UiPainter: draws flat quads and text in screen pixels (origin bottom-left) on
// top of the 3D frame: the canvases' images and labels, and overlays such as the
// ad screen. Quads are collected between Begin() and End() and drawn at End() in
// the order they were given, so later quads cover earlier ones.
// Needs the GL context current from Init() on, destruction included.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/StreamBuffer.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/ui/Rect.h"

namespace engine::gl {

class UiPainter {
public:
    UiPainter(TextureCache& textures, FontAtlas& font) : textures_(textures), font_(font) {}
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    bool Init(std::string& error);
    // Draws one quad with a stand-in of every kind of picture the UI samples (white, a glyph
    // rung, and mipmapped pictures with each side a power of two or not), so that a software
    // driver, which compiles the program anew for each such kind on its first draw, does it
    // now and not in the frame a screen with a new kind of picture first shows. The quads
    // cover pixel (0, 0) of the framebuffer bound now, for a screen of `width` x `height` pixels
    // (the caller scissors them to that pixel; the next frame clears it).
    void WarmUp(int width, int height);
    // Starts collecting for a screen of `width` x `height` pixels.
    void Begin(int width, int height);
    // Draws what was collected (alpha blended, no depth test).
    void End();

    // A picture (or White()) on the quad with corners lower-left, upper-left, upper-right,
    // lower-right in pixels (RectTransform::WorldCorners order), tinted by `color`.
    void Quad(const std::array<Vector3, 4>& corners, const Color& color, uint32_t texture);
    // A nine-slice picture over `localRect` of an element whose local space maps to pixels by
    // `localToScreen`: the picture (`pictureSize` pixels) keeps `border` pixels at each edge
    // unstretched, drawn at `scale` local units per pixel (shrunk to fit a small rectangle).
    void SlicedQuad(const Matrix4x4& localToScreen, const Rect& localRect, const Color& color, uint32_t texture,
                    const Vector2& pictureSize, const float border[4], float scale);
    // An axis-aligned rectangle of plain colour.
    void FillRect(const Vector2& min, const Vector2& max, const Color& color);
    // Text centred in `localRect` of an element whose local space maps to pixels by
    // `localToScreen`; `fontSize` in local units per em. Lines split at '\n'. A faint
    // drop shadow is drawn under the letters.
    void Text(std::string_view text, const Matrix4x4& localToScreen, const Rect& localRect, float fontSize,
              const Color& color);
    // Text of `pixelSize` per em centred on a screen point.
    void TextAt(std::string_view text, const Vector2& centre, float pixelSize, const Color& color);

    TextureCache& Textures() { return textures_; }
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    // Quads drawn by the last End().
    size_t LastQuadCount() const { return lastQuads_; }

private:
    struct Batch {
        uint32_t texture;
        uint32_t first;  // vertex
        uint32_t count;  // vertices
    };
    void Vertex(const Vector3& p, const Vector2& uv, const Color& c, bool glyph);
    void QuadUv(const std::array<Vector3, 4>& corners, const Vector2& uvMin, const Vector2& uvMax, const Color& color,
                uint32_t texture, bool glyph);

    TextureCache& textures_;
    FontAtlas& font_;
    GlProgram program_;
    int uScreen_ = -1;
    StreamBuffer buffer_;
    int width_ = 0, height_ = 0;
    std::vector<float> vertices_;
    std::vector<Batch> batches_;
    TextLayout layout_;  // scratch for text
    size_t lastQuads_ = 0;
};

}  // namespace engine::gl
