/*
 * Gathers quads as triangles in one list on the CPU and hands them to GL in a single upload. Plain
 * rectangles, pictures, nine-slices and glyphs all end in QuadUv, which appends six vertices and
 * extends the last batch, or opens another when the texture changes. Begin sets the screen size
 * and empties both lists, so it must come before the shapes; End uploads the vertices, draws batch
 * by batch and empties the lists again. Batches hold texture ids only, so a texture has to live
 * until End.
 */
#include "platform/render/gl/UiPainter.h"

#include "platform/render/gl/GlApi.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/render/gl/Shaders.h"

namespace engine::gl {

namespace {
// Must equal the sum of the sizes given to buffer_.Init and follow the order Vertex writes, since
// vertex and quad counts are found by dividing by it.
constexpr int FLOATS_PER_VERTEX = 9;        // x, y, u, v, r, g, b, a, glyph
constexpr float SHADOW_OFFSET_EM = 0.045f;  // the text's shadow, down and to the right
constexpr float SHADOW_ALPHA = 0.35f;       // of the text's own alpha
}  // namespace

bool UiPainter::Init(std::string& error) {
    if (!program_.Build("ui", shaders::UI_VERTEX, shaders::UI_FRAGMENT, error)) return false;
    uScreen_ = program_.Uniform("uScreen");
    buffer_.Init({2, 2, 4, 1});  // x y, u v, colour, glyph flag
    return true;
}

// Runs its own Begin and End, so anything collected before the call is dropped. A width or height
// of zero draws nothing, and so warms nothing.
void UiPainter::WarmUp(int width, int height) {
    static constexpr int SIDES[] = {2, 3};  // texels: a power of two, and not
    static constexpr int MAX_TEXELS = 3 * 3;
    const unsigned char zeros[MAX_TEXELS * 4] = {};
    std::vector<uint32_t> standIns;
    for (int w : SIDES) {
        for (int h : SIDES) standIns.push_back(UploadRgbaTexture(zeros, w, h, true));
    }
    // Rungs are a power of two wide, and as tall as their glyphs need (a power of two or not).
    const size_t firstGlyph = standIns.size();
    for (int h : SIDES) standIns.push_back(FontAtlas::UploadGlyphTexture(zeros, 2, h));
    Begin(width, height);
    const std::array<Vector3, 4> pixel{Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}, Vector3{1, 0, 0}};
    // Alpha must be above zero, or QuadUv would drop the quads and no draw would happen.
    const Color opaque{1.0f, 1.0f, 1.0f, 1.0f};
    Quad(pixel, opaque, textures_.White());
    // Entries 0 to 3 are the pictures, 4 and 5 the glyph rungs. Each has its own texture, so each
    // gets its own draw call.
    for (size_t i = 0; i < standIns.size(); ++i)
        QuadUv(pixel, {0.0f, 0.0f}, {1.0f, 1.0f}, opaque, standIns[i], i >= firstGlyph);
    End();
    // Only after End, which is where the textures are sampled.
    glDeleteTextures(static_cast<GLsizei>(standIns.size()), standIns.data());
}

void UiPainter::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    batches_.clear();
}

// Colour and glyph flag travel with each vertex, so quads that differ in them can share a batch; z
// is dropped.
void UiPainter::Vertex(const Vector3& p, const Vector2& uv, const Color& c, bool glyph) {
    const float v[FLOATS_PER_VERTEX] = {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, glyph ? 1.0f : 0.0f};
    vertices_.insert(vertices_.end(), std::begin(v), std::end(v));
}

void UiPainter::QuadUv(const std::array<Vector3, 4>& k, const Vector2& uvMin, const Vector2& uvMax, const Color& color,
                       uint32_t texture, bool glyph) {
    if (color.a <= 0.0f) return;
    const uint32_t first = static_cast<uint32_t>(vertices_.size() / FLOATS_PER_VERTEX);
    // Only the last batch is compared: textures A, B, A make three batches, because merging the
    // two A's would break the drawing order.
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, first, 0});
    const Vector2 ll = uvMin, ul{uvMin.x, uvMax.y}, ur = uvMax, lr{uvMax.x, uvMin.y};
    // Two triangles, corners 0-3-2 and 0-2-1, sharing the diagonal from lower left to upper right.
    Vertex(k[0], ll, color, glyph);
    Vertex(k[3], lr, color, glyph);
    Vertex(k[2], ur, color, glyph);
    Vertex(k[0], ll, color, glyph);
    Vertex(k[2], ur, color, glyph);
    Vertex(k[1], ul, color, glyph);
    batches_.back().count += 6;
}

void UiPainter::Quad(const std::array<Vector3, 4>& corners, const Color& color, uint32_t texture) {
    QuadUv(corners, {0.0f, 0.0f}, {1.0f, 1.0f}, color, texture, false);
}

// `border` runs left, bottom, right, top, in picture pixels.
void UiPainter::SlicedQuad(const Matrix4x4& toScreen, const Rect& rect, const Color& color, uint32_t texture,
                           const Vector2& picture, const float border[4], float scale) {
    if (color.a <= 0.0f || picture.x <= 0.0f || picture.y <= 0.0f) return;
    // Written as a negation so that NaN falls back to 1 too.
    if (!(scale > 0.0f)) scale = 1.0f;
    // Local widths of the left/right and bottom/top borders, shrunk together to fit.
    float l = border[0] * scale, b = border[1] * scale, r = border[2] * scale, t = border[3] * scale;
    // Borders of 40 and 40 in a width of 40 give 0.5, so each becomes 20 and the middle column
    // vanishes. Each axis shrinks by itself.
    const float fitX = l + r > rect.size.x && l + r > 0.0f ? rect.size.x / (l + r) : 1.0f;
    const float fitY = b + t > rect.size.y && b + t > 0.0f ? rect.size.y / (b + t) : 1.0f;
    l *= fitX;
    r *= fitX;
    b *= fitY;
    t *= fitY;
    const Vector2 mn = rect.min, mx = rect.Max();
    const float xs[4] = {mn.x, mn.x + l, mx.x - r, mx.x};
    const float ys[4] = {mn.y, mn.y + b, mx.y - t, mx.y};
    // Cuts in the picture ignore scale and shrinking: a 16 pixel border of a 64 pixel picture
    // always ends at 0.25.
    const float us[4] = {0.0f, border[0] / picture.x, 1.0f - border[2] / picture.x, 1.0f};
    const float vs[4] = {0.0f, border[1] / picture.y, 1.0f - border[3] / picture.y, 1.0f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips empty cells; with no borders at all only the centre quad is left.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const std::array<Vector3, 4> corners{
                toScreen.MultiplyPoint3x4({xs[i], ys[j], 0}), toScreen.MultiplyPoint3x4({xs[i], ys[j + 1], 0}),
                toScreen.MultiplyPoint3x4({xs[i + 1], ys[j + 1], 0}), toScreen.MultiplyPoint3x4({xs[i + 1], ys[j], 0})};
            QuadUv(corners, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, texture, false);
        }
    }
}

void UiPainter::FillRect(const Vector2& min, const Vector2& max, const Color& color) {
    Quad({Vector3{min.x, min.y, 0}, Vector3{min.x, max.y, 0}, Vector3{max.x, max.y, 0}, Vector3{max.x, min.y, 0}},
         color, textures_.White());
}

// Only the centre of `rect` is used: its size neither wraps nor clips the text.
void UiPainter::Text(std::string_view text, const Matrix4x4& toScreen, const Rect& rect, float fontSize,
                     const Color& color) {
    if (text.empty() || color.a <= 0.0f) return;
    // Screen pixels per local unit along the element's x axis picks the glyphs' sharpness.
    const float pixelsPerUnit = toScreen.MultiplyVector({1.0f, 0.0f, 0.0f}).Magnitude();
    if (pixelsPerUnit < 1e-4f) return;
    font_.Layout(text, fontSize, pixelsPerUnit, layout_);
    if (layout_.quads.empty()) return;
    // Centre the block of lines in the rectangle: the first baseline sits so that the
    // lines' ascent-to-descent span is centred vertically.
    const Vector2 centre = rect.PointAt({0.5f, 0.5f});
    // With ascent 8, descent -2, line height 12 and two lines the block is 22 high, and the first
    // baseline lies 11 - 8 = 3 above the centre.
    const float blockHeight =
        layout_.ascent - layout_.descent + layout_.lineHeight * static_cast<float>(layout_.lines - 1);
    const float baseline = centre.y + blockHeight * 0.5f - layout_.ascent;
    // A soft drop shadow first, so light text stays readable over a light sky.
    const Vector2 shadowOffset{fontSize * SHADOW_OFFSET_EM, -fontSize * SHADOW_OFFSET_EM};
    const Color shadow{0.0f, 0.0f, 0.0f, color.a * SHADOW_ALPHA};
    // The shadow of the whole text goes first, so no letter's shadow falls on its neighbour.
    for (const auto& [offset, tint] : {std::pair{shadowOffset, shadow}, std::pair{Vector2{}, color}}) {
        for (const GlyphQuad& g : layout_.quads) {
            const float x0 = centre.x + offset.x + g.min.x, x1 = centre.x + offset.x + g.max.x;
            const float y0 = baseline + offset.y + g.min.y, y1 = baseline + offset.y + g.max.y;
            const std::array<Vector3, 4> corners{
                toScreen.MultiplyPoint3x4({x0, y0, 0}), toScreen.MultiplyPoint3x4({x0, y1, 0}),
                toScreen.MultiplyPoint3x4({x1, y1, 0}), toScreen.MultiplyPoint3x4({x1, y0, 0})};
            QuadUv(corners, g.uvMin, g.uvMax, tint, layout_.texture, true);
        }
    }
}

// An empty rectangle at the origin has its centre there, and the matrix only moves it, so local
// units are pixels.
void UiPainter::TextAt(std::string_view text, const Vector2& centre, float pixelSize, const Color& color) {
    Matrix4x4 toScreen = Matrix4x4::Identity();
    toScreen.At(0, 3) = centre.x;
    toScreen.At(1, 3) = centre.y;
    Text(text, toScreen, Rect{{0.0f, 0.0f}, {0.0f, 0.0f}}, pixelSize, color);
}

void UiPainter::End() {
    lastQuads_ = vertices_.size() / FLOATS_PER_VERTEX / 6;
    if (batches_.empty() || width_ <= 0 || height_ <= 0) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where weighting by source alpha would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    buffer_.Bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glBindVertexArray(0);
    vertices_.clear();
    batches_.clear();
}

}  // namespace engine::gl
