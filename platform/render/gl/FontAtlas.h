#pragma once
// FontAtlas: one TrueType font (stb_truetype) baked into alpha-only textures,
// one per pixel size of a fixed ladder, for the UI's text labels.
//
// Text is laid out in "em" units of the requested size: a label of fontSize F
// canvas units is laid out as F-pixel text and then mapped by the element's
// transform, so it scales and turns with the element. Sizes between the rungs
// use the next larger rung scaled down (sharp enough with linear filtering).
// Characters: Latin-1 (U+0020..U+00FF); anything else shows as '?'. Text is UTF-8.
// Needs the GL context current in every call that bakes (Layout) and at destruction.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector3.h"

namespace engine::gl {

// One glyph quad of laid-out text: corners in layout units (y up, baseline of the
// first line at 0) and texture coordinates in the atlas.
struct GlyphQuad {
    Vector2 min, max;      // lower-left and upper-right corner
    Vector2 uvMin, uvMax;  // matching atlas coordinates
};

// A run of laid-out text: the atlas texture its quads sample and its extent.
struct TextLayout {
    uint32_t texture = 0;
    std::vector<GlyphQuad> quads;
    float width = 0;       // widest line, layout units
    float lineHeight = 0;  // baseline to baseline
    float ascent = 0;      // above the baseline (positive)
    float descent = 0;     // below the baseline (negative)
    int lines = 0;
};

class FontAtlas {
public:
    static constexpr int FIRST_CHAR = 32;
    static constexpr int CHAR_COUNT = 224;  // up to U+00FF

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads the font file; false with a one-line error.
    bool Load(const std::string& ttfPath, std::string& error);
    bool IsLoaded() const { return !fontData_.empty(); }

    // Lays `utf8` out at `size` layout units per em, each line centred on x = 0;
    // `pixelsPerUnit` (how many screen pixels one layout unit covers) picks the atlas rung.
    // Reuses `out`'s storage. An unloaded font gives no quads.
    void Layout(std::string_view utf8, float size, float pixelsPerUnit, TextLayout& out);

    // The ladder of baked pixel sizes.
    static int RungFor(float pixels);
    // Bakes the rung that text of `pixels` per em is drawn from, if it is not baked yet;
    // true when it baked now (so that text shown later costs its frame nothing).
    bool Prepare(float pixels);
    // Uploads an R8 coverage picture of `width` x `height` texels (rows bottom first) as a
    // texture sampled the way every rung's is; the caller owns the returned texture.
    static uint32_t UploadGlyphTexture(const unsigned char* coverage, int width, int height);

private:
    struct Rung;
    Rung& RungOf(int pixels);

    const unsigned char* FontBytes() const { return reinterpret_cast<const unsigned char*>(fontData_.data()); }

    std::string fontData_;  // the font file's bytes, as read (empty until loaded)
    struct FontInfo;
    std::unique_ptr<FontInfo> info_;
    std::vector<std::unique_ptr<Rung>> rungs_;
    std::vector<uint32_t> codepoints_;  // scratch: the text being laid out
};

// Code points of UTF-8 text; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace engine::gl
