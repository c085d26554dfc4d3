/*
 * Turns UTF-8 text into textured quads, using glyph bitmaps baked by stb_truetype at a fixed
 * ladder of pixel sizes. After a successful Load, Layout picks the rung for the size on screen,
 * bakes it if it is new, decodes the text and moves a pen along it, scaling rung pixels to layout
 * units. Prepare bakes a rung ahead of time so that Layout finds it ready. Rungs are kept until
 * the destructor deletes their textures, so baking and destruction both need the GL context
 * current.
 */
#include "platform/render/gl/FontAtlas.h"

#include "platform/render/gl/GlApi.h"
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "platform/core/WholeFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

namespace engine::gl {

namespace {
// Must stay in ascending order: RungFor takes the first one that is large enough.
constexpr int RUNGS[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160};
constexpr uint32_t REPLACEMENT = '?';
}  // namespace

struct FontAtlas::FontInfo {
    stbtt_fontinfo font;
};

// One baked size. width and height must be those of the uploaded texture, because texture
// coordinates are computed from them; chars has one entry per codepoint, starting at FIRST_CHAR.
struct FontAtlas::Rung {
    int pixels = 0;
    int width = 0, height = 0;
    uint32_t texture = 0;
    std::vector<stbtt_packedchar> chars;
    float scale = 0;  // font units to pixels at this rung
};

// Malformed input never fails the call: each bad byte gives one U+FFFD. For a good pair, C3 A9,
// the lead leaves 3 and the next byte adds six bits: (3 << 6) | 0x29 = 0xE9.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;  // continuation bytes that follow the lead byte
        uint32_t cp = lead;
        if (lead >= 0x80) {
            if ((lead >> 5) == 0x6)
                extra = 1, cp = lead & 0x1Fu;
            else if ((lead >> 4) == 0xE)
                extra = 2, cp = lead & 0x0Fu;
            else if ((lead >> 3) == 0x1E)
                extra = 3, cp = lead & 0x07u;
            else
                extra = SIZE_MAX;
        }
        // SIZE_MAX is ruled out first because i + extra would wrap. The second test needs the last
        // continuation byte to lie inside the text, so a lone C3 at the end is rejected.
        bool ok = extra != SIZE_MAX && i + extra < text.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0u) == 0x80u;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over one byte only, so a valid character right after a broken lead survives:
            // C3 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

FontAtlas::FontAtlas() : info_(std::make_unique<FontInfo>()) {}

FontAtlas::~FontAtlas() {
    for (auto& r : rungs_) {
        if (r->texture) glDeleteTextures(1, &r->texture);
    }
}

bool FontAtlas::Load(const std::string& ttfPath, std::string& error) {
    // Read at its own size straight into the bytes kept for the rungs baked later and the
    // kerning; stbtt_fontinfo points into them.
    if (!ReadWholeFile(ttfPath, fontData_, error)) {
        fontData_.clear();
        return false;
    }
    // An empty file takes the -1 path, so stb is not asked to read from an empty buffer.
    const int offset = fontData_.empty() ? -1 : stbtt_GetFontOffsetForIndex(FontBytes(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, FontBytes(), offset)) {
        fontData_.clear();
        error = ttfPath + ": not a TrueType font";
        return false;
    }
    return true;
}

// Rounds up so that glyphs are shrunk rather than enlarged: 18 gives 20. Above the ladder the
// largest rung is stretched: 200 gives 160.
int FontAtlas::RungFor(float pixels) {
    for (int r : RUNGS) {
        if (static_cast<float>(r) >= pixels) return r;
    }
    return RUNGS[std::size(RUNGS) - 1];
}

// True only when this call baked something, so a caller can spread the work at one rung per call.
// The negated comparison also turns away NaN.
bool FontAtlas::Prepare(float pixels) {
    if (!IsLoaded() || !(pixels > 0.0f)) return false;
    const int rung = RungFor(pixels);
    for (auto& r : rungs_) {
        if (r->pixels == rung) return false;
    }
    RungOf(rung);
    return true;
}

// Finds the rung or bakes it. The reference stays valid when rungs_ grows, since the vector holds
// pointers.
FontAtlas::Rung& FontAtlas::RungOf(int pixels) {
    for (auto& r : rungs_) {
        if (r->pixels == pixels) return *r;
    }
    auto rung = std::make_unique<Rung>();
    rung->pixels = pixels;
    rung->scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixels));
    rung->chars.resize(CHAR_COUNT);
    // Room for every glyph with its padding, about 0.55 em^2 each, in a power-of-two square
    // (or half of one); a pack that does not fit doubles the height and tries again.
    const int area = CHAR_COUNT * (pixels + 2) * (pixels + 2) * 55 / 100;
    int side = 64;
    while (side * side < area) side *= 2;
    rung->width = side;
    // Area 30000 gives side 256 and half of it, 32768, is enough, so the height is 128; area 40000
    // needs the full 256.
    rung->height = side * side / 2 >= area ? side / 2 : side;
    std::vector<unsigned char> bitmap(static_cast<size_t>(rung->width * rung->height), 0);
    for (;;) {
        stbtt_pack_context pack;
        // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
        stbtt_PackBegin(&pack, bitmap.data(), rung->width, rung->height, 0, 1, nullptr);
        // STBTT_POINT_SIZE makes the number an em size, matching the em scale Layout uses for
        // metrics and kerning; a bare size would mean ascent to descent.
        const int ok = stbtt_PackFontRange(&pack, FontBytes(), 0, STBTT_POINT_SIZE(static_cast<float>(pixels)),
                                           FIRST_CHAR, CHAR_COUNT, rung->chars.data());
        // Runs before the result is tested, so the packer's memory is freed on a failed try too.
        stbtt_PackEnd(&pack);
        if (ok) break;
        rung->height *= 2;  // did not fit: twice as tall, again
        bitmap.assign(static_cast<size_t>(rung->width * rung->height), 0);
    }
    // The packer fills rows from the top (row 0) down: the texture holds only the rows it used,
    // and texture coordinates are made for that height.
    int usedRows = 1;
    for (const stbtt_packedchar& c : rung->chars) usedRows = std::max(usedRows, static_cast<int>(c.y1) + 1);
    // The width is unchanged, so the shorter height simply uploads the front of the bitmap.
    rung->height = std::min(rung->height, usedRows);
    rung->texture = UploadGlyphTexture(bitmap.data(), rung->width, rung->height);
    rungs_.push_back(std::move(rung));
    return *rungs_.back();
}

uint32_t FontAtlas::UploadGlyphTexture(const unsigned char* coverage, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed single bytes. This is context state and stays at 1 after the call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Lays lines downwards from a first baseline at y = 0, each centred on x = 0. Empty text still
// counts as one line; with no font or no positive size, lines is 0 and the ascent, descent and
// line height are left as they were.
void FontAtlas::Layout(std::string_view utf8, float size, float pixelsPerUnit, TextLayout& out) {
    out.quads.clear();
    out.width = 0;
    out.lines = 0;
    out.texture = 0;
    if (!IsLoaded() || size <= 0.0f) return;
    Rung& rung = RungOf(RungFor(size * pixelsPerUnit));
    // Size 30 at 1.5 pixels per unit needs 45 pixels, so rung 48 is used and k is 30 / 48 = 0.625.
    const float k = size / static_cast<float>(rung.pixels);  // rung pixels to layout units
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    const float emScale = stbtt_ScaleForMappingEmToPixels(&info_->font, size);
    out.ascent = static_cast<float>(ascent) * emScale;
    out.descent = static_cast<float>(descent) * emScale;
    // stb gives descent as a negative number, so subtracting it adds: 800, -200 and a gap of 100
    // make 1100 font units.
    out.lineHeight = static_cast<float>(ascent - descent + gap) * emScale;
    out.texture = rung.texture;

    DecodeUtf8(utf8, codepoints_);
    size_t lineStart = out.quads.size();
    float x = 0, baseline = 0;
    uint32_t previous = 0;
    auto endLine = [&] {
        // Centre the line just finished on x = 0.
        for (size_t i = lineStart; i < out.quads.size(); ++i) {
            out.quads[i].min.x -= x * 0.5f;
            out.quads[i].max.x -= x * 0.5f;
        }
        out.width = std::max(out.width, x);
        ++out.lines;
    };
    for (uint32_t cp : codepoints_) {
        if (cp == '\n') {
            // Must run before x and lineStart are reset, as the lambda reads both by reference.
            endLine();
            x = 0;
            baseline -= out.lineHeight;
            lineStart = out.quads.size();
            previous = 0;
            continue;
        }
        // Done before kerning and the quad lookup, because cp - FIRST_CHAR indexes the baked
        // table.
        if (cp < static_cast<uint32_t>(FIRST_CHAR) || cp >= static_cast<uint32_t>(FIRST_CHAR + CHAR_COUNT))
            cp = REPLACEMENT;
        if (previous) {
            x += static_cast<float>(
                     stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(previous), static_cast<int>(cp))) *
                 emScale;
        }
        // The pen starts at 0 for each glyph, so penX comes back as this glyph's advance in rung
        // pixels and q is relative to the pen.
        float penX = 0, penY = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(rung.chars.data(), rung.width, rung.height, static_cast<int>(cp) - FIRST_CHAR, &penX, &penY,
                            &q, 0);
        // A space has an empty box: it adds no quad but still moves the pen.
        if (q.x1 > q.x0) {
            // Packed quads run y down from the baseline; layout runs y up.
            out.quads.push_back(
                {{x + q.x0 * k, baseline - q.y1 * k}, {x + q.x1 * k, baseline - q.y0 * k}, {q.s0, q.t1}, {q.s1, q.t0}});
        }
        x += penX * k;
        previous = cp;
    }
    // The last line has no newline to close it; text ending in a newline gets one more, empty
    // line.
    endLine();
}

}  // namespace engine::gl
