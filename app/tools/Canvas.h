#pragma once
// Canvas: a picture drawn in software (no display, no GL) and written as a PNG:
// filled rectangles and text in one TrueType font. For the tools' charts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cutpath {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

class Canvas {
public:
    // A width x height picture filled with `background`.
    Canvas(int width, int height, Rgb background);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Loads the TrueType font that Text draws with. False with a one-line error.
    bool LoadFont(const std::string& file, std::string& error);

    // Fills the rectangle (pixels, origin top left), clipped to the picture.
    void FillRect(int x, int y, int width, int height, Rgb color);
    // Draws text with its baseline at y, starting at x; `px` is the font's height in pixels.
    // Returns the text's width. Does nothing without a font.
    int Text(int x, int y, float px, const std::string& text, Rgb color);
    // The width Text would draw.
    int TextWidth(float px, const std::string& text) const;

    // Writes the picture as a PNG. False with a one-line error.
    bool SavePng(const std::string& file, std::string& error) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The colour at a pixel (tests).
    Rgb At(int x, int y) const;

private:
    struct Font;
    void Blend(int x, int y, Rgb color, uint8_t coverage);

    int width_, height_;
    std::vector<uint8_t> rgb_;  // 3 bytes a pixel, rows top first
    std::unique_ptr<Font> font_;
};

}  // namespace cutpath
