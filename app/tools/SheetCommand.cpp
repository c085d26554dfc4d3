/*
 * Builds a contact sheet in three steps: parse the words, read every PNG into memory, then
 * measure, draw and save. All pictures are loaded before any is drawn, because the cell size
 * depends on the largest width and height among them. A step that fails fills the shared error
 * string and returns false, and RunSheet prints it and picks the exit code. A label font that
 * cannot be loaded does not stop the sheet.
 */
#include "app/tools/SheetCommand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/GameSession.h"
#include "app/tools/Canvas.h"
#include "app/tools/ToolOptions.h"

namespace cutpath {

namespace {

namespace fs = std::filesystem;

constexpr const char* FONT_FILE = "fonts/DejaVuSans-Bold.ttf";  // under the asset folder
constexpr int MARGIN = 12;                                      // pixels around and between cells
constexpr float LABEL_PX = 18.0f, TITLE_PX = 26.0f;             // text heights
// A label is placed 18 pixels below its cell, so a room of 26 leaves 8 more before the next
// margin.
constexpr int LABEL_ROOM = 26, TITLE_ROOM = 40;                 // pixels a label and the title take
constexpr Rgb BACKGROUND{34, 38, 46}, TEXT{236, 238, 242};

// One picture and its label.
struct Picture {
    std::string label;
    RgbPicture pixels;
};

bool Load(const std::string& file, Picture& out, std::string& error) {
    if (!ReadPng(file, out.pixels, error)) return false;
    out.label = fs::path(file).stem().string();
    return true;
}

// Draws the pictures in their cells and writes the sheet.
bool Compose(const SheetOptions& options, const std::vector<Picture>& pictures, std::string& error) {
    int cellW = 0, cellH = 0;
    for (const Picture& p : pictures) {
        // Width and height are taken separately: pictures of 300x100 and 200x400 give cells of
        // 300x400.
        cellW = std::max(cellW, p.pixels.width);
        cellH = std::max(cellH, p.pixels.height);
    }
    const int count = static_cast<int>(pictures.size());
    // Fewer pictures than columns make a narrower sheet. Parsing guarantees at least one picture
    // and one column, so the division below never meets zero.
    const int columns = std::min(options.columns, count);
    // Rounds up: 7 pictures in 6 columns give (7 + 5) / 6 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    const int top = MARGIN + (options.title.empty() ? 0 : TITLE_ROOM);
    Canvas sheet(MARGIN + columns * (cellW + MARGIN), top + rows * (cellH + LABEL_ROOM + MARGIN), BACKGROUND);
    std::string fontError;
    const std::string font = (fs::path(GameSession::FindAssetDir(options.run.assets)) / FONT_FILE).string();
    if (!sheet.LoadFont(font, fontError)) std::cerr << "cutpath sheet: " << fontError << ", no labels\n";
    if (!options.title.empty()) sheet.Text(MARGIN, MARGIN + static_cast<int>(TITLE_PX), TITLE_PX, options.title, TEXT);
    for (int i = 0; i < count; ++i) {
        const Picture& p = pictures[static_cast<size_t>(i)];
        const int x = MARGIN + (i % columns) * (cellW + MARGIN);
        const int y = top + (i / columns) * (cellH + LABEL_ROOM + MARGIN);
        // Centred across the cell but aligned to its top: a picture 40 pixels narrower than the
        // cell moves right by 20.
        sheet.DrawPicture(x + (cellW - p.pixels.width) / 2, y, p.pixels);
        const int w = sheet.TextWidth(LABEL_PX, p.label);
        sheet.Text(x + (cellW - w) / 2, y + cellH + static_cast<int>(LABEL_PX), LABEL_PX, p.label, TEXT);
    }
    return sheet.SavePng(options.out, error);
}

}  // namespace

// The error must be empty on entry, since the result is read from it at the end.
bool ParseSheetOptions(const std::vector<std::string>& args, SheetOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--out" || a == "--title" || a == "--columns" || a == "--assets") {
            const bool path = a == "--out" || a == "--assets";
            if (!(path ? PathOptionValue(args, i, v, error) : OptionValue(args, i, v, error))) return false;
            if (a == "--out") out.out = v;
            if (a == "--title") out.title = v;
            if (a == "--assets") out.run.assets = v;
            // Compose divides by the column count, so anything below 1 is refused here.
            if (a == "--columns" && (!ParseInt(v, out.columns) || out.columns < 1)) {
                error = "--columns takes a whole number of at least 1, not \"" + v + "\"";
                return false;
            }
        } else if (a.rfind("--", 0) == 0) {
            error = "unknown option \"" + a + "\"";
            return false;
        } else {
            out.pictures.push_back(a);
        }
    }
    if (out.pictures.empty()) error = "name at least one picture to lay out";
    // When both are lacking, this message replaces the one about pictures.
    if (out.out.empty()) error = "--out SHEET.png is required";
    return error.empty();
}

int RunSheet(const std::vector<std::string>& args) {
    SheetOptions options;
    std::string error;
    if (!ParseSheetOptions(args, options, error)) {
        std::cerr << "cutpath sheet: " << error << '\n';
        return 2;
    }
    std::vector<Picture> pictures(options.pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!Load(options.pictures[i], pictures[i], error)) {
            std::cerr << "cutpath sheet: " << error << '\n';
            return 1;
        }
    }
    if (!Compose(options, pictures, error)) {
        std::cerr << "cutpath sheet: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace cutpath
