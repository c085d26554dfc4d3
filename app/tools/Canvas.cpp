/*
 * A small software canvas: pixels are kept in rgb_ as three bytes each, rows top first without
 * padding, and can be filled, overlaid with pictures, written on and saved as a PNG. Pixel (x, y)
 * starts at byte (y * width_ + x) * 3, which the methods here share. Drawing is clipped to the
 * canvas, so callers may pass positions partly or wholly outside. Text goes through Blend glyph by
 * glyph and needs LoadFont first; without a font it draws nothing and measures 0.
 */
#include "app/tools/Canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/WholeFile.h"

// stb's PNG reader and writer and its font rasteriser, private to this file (static functions): the GL
// backend links its own copy, and this one must not clash with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace cutpath {

namespace {

// The PNG file of `channels`-byte pixels, rows top first, into png.
bool EncodePng(int width, int height, int channels, const unsigned char* pixels, std::string& png) {
    png.clear();
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // The last argument is the length of a row in bytes, so the pixels must be tightly packed.
    return stbi_write_png_to_func(append, &png, width, height, channels, pixels, width * channels) != 0;
}

}  // namespace

// The font info keeps a pointer into data, so the two live and die together and data must not
// change after stbtt_InitFont.
struct Canvas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

// The next code point of UTF-8 text (malformed bytes stand for themselves).
int NextCodePoint(const std::string& s, size_t& i) {
    // Needs i inside the text and moves it on by at least one byte, so callers' loops end. The
    // first byte tells how many follow: for C3 A9 one does, 0xC3 & 0x1F is 3, and 3 * 64 + 0x29
    // gives 233, "é". A sequence cut off by the end of the text stops there.
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    int cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

}  // namespace

bool ReadPng(const std::string& file, RgbPicture& out, std::string& error) {
    int channels = 0;
    // The 3 asks stb for RGB whatever the file holds, so grey is expanded and alpha is dropped;
    // channels only receives the file's own count.
    unsigned char* pixels = stbi_load(file.c_str(), &out.width, &out.height, &channels, 3);
    if (!pixels) {
        error = file + ": cannot read the PNG (" + stbi_failure_reason() + ")";
        return false;
    }
    out.rgb.assign(pixels, pixels + static_cast<size_t>(out.width * out.height) * 3);
    stbi_image_free(pixels);
    return true;
}

// A size below 1 becomes 1, so there is at least one pixel. The buffer is sized from width_ and
// height_, which must therefore be initialised before rgb_.
Canvas::Canvas(int width, int height, Rgb background)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), rgb_(static_cast<size_t>(width_ * height_) * 3) {
    FillRect(0, 0, width_, height_, background);
}

Canvas::~Canvas() = default;

bool Canvas::LoadFont(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    auto font = std::make_unique<Font>();
    font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that can't be opened reads as empty and gets the same error. The empty test comes
    // first because the stb calls read the data.
    if (font->data.empty() ||
        !stbtt_InitFont(&font->info, font->data.data(), stbtt_GetFontOffsetForIndex(font->data.data(), 0))) {
        error = file + ": cannot read the font";
        return false;
    }
    // Replaced only on success, so an earlier font survives a failed load. Moving the pointer
    // leaves the font bytes where its info expects them.
    font_ = std::move(font);
    return true;
}

void Canvas::FillRect(int x, int y, int width, int height, Rgb color) {
    // The rectangle is cut to the canvas before the loops: x = -5 with width 10 gives columns 0 to
    // 4. One that lies outside leaves the loops empty.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            uint8_t* p = &rgb_[static_cast<size_t>(py * width_ + px) * 3];
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
        }
    }
}

void Canvas::DrawPicture(int x, int y, const RgbPicture& picture) {
    // Starts at the first picture row that lands on the canvas: with y = -3 that is row 3, drawn
    // at canvas row 0. Columns work the same way.
    for (int py = std::max(0, -y); py < picture.height && y + py < height_; ++py) {
        for (int px = std::max(0, -x); px < picture.width && x + px < width_; ++px) {
            const uint8_t* from = &picture.rgb[static_cast<size_t>(py * picture.width + px) * 3];
            uint8_t* to = &rgb_[static_cast<size_t>((y + py) * width_ + x + px) * 3];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

void Canvas::Blend(int x, int y, Rgb color, uint8_t coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage == 0) return;
    uint8_t* p = &rgb_[static_cast<size_t>(y * width_ + x) * 3];
    const int a = coverage;
    // Mixes by coverage out of 255: 200 over 100 at coverage 128 gives (25600 + 12700) / 255 =
    // 150. At 255 the colour replaces the pixel exactly.
    p[0] = static_cast<uint8_t>((color.r * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<uint8_t>((color.g * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<uint8_t>((color.b * a + p[2] * (255 - a)) / 255);
}

// Adds up the same advances as Text, so the result can be used to place text before drawing it. No
// kerning is applied in either; change both together.
int Canvas::TextWidth(float px, const std::string& text) const {
    if (!font_) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, px);
    float x = 0;
    for (size_t i = 0; i < text.size();) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font_->info, NextCodePoint(text, i), &advance, &bearing);
        x += advance * scale;
    }
    return static_cast<int>(std::ceil(x));
}

int Canvas::Text(int x, int y, float px, const std::string& text, Rgb color) {
    if (!font_) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, px);
    float pen = static_cast<float>(x);
    for (size_t i = 0; i < text.size();) {
        const int cp = NextCodePoint(text, i);
        int advance = 0, bearing = 0, w = 0, h = 0, ox = 0, oy = 0;
        stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &bearing);
        // The pen's fraction shifts the glyph inside its bitmap and the whole part picks the
        // column: at 10.3 it is shifted by 0.3 and placed from column 10 + ox. The oy offset
        // counts from the baseline, so y is the baseline and not the top of the text.
        unsigned char* glyph = stbtt_GetCodepointBitmapSubpixel(&font_->info, scale, scale, pen - std::floor(pen), 0.0f,
                                                                cp, &w, &h, &ox, &oy);
        for (int gy = 0; gy < h; ++gy) {
            for (int gx = 0; gx < w; ++gx) {
                Blend(static_cast<int>(std::floor(pen)) + ox + gx, y + oy + gy, color, glyph[gy * w + gx]);
            }
        }
        stbtt_FreeBitmap(glyph, nullptr);
        pen += advance * scale;
    }
    // The width advanced, rounded up: from x = 10 with advances of 25.4 the pen ends at 35.4,
    // giving 36 - 10 = 26.
    return static_cast<int>(std::ceil(pen)) - x;
}

// Unlike the drawing methods this has no clipping: x and y must lie on the canvas.
Rgb Canvas::At(int x, int y) const {
    const uint8_t* p = &rgb_[static_cast<size_t>(y * width_ + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

// The picture is encoded in memory first, so a failed encoding never touches the file.
bool Canvas::SavePng(const std::string& file, std::string& error) const {
    std::string png;
    if (!EncodePng(width_, height_, 3, rgb_.data(), png)) {
        error = file + ": cannot encode the PNG";
        return false;
    }
    return engine::WriteWholeFile(file, png, error);
}

}  // namespace cutpath
