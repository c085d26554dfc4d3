/*
 * Draws the rows of a level funnel into a software canvas and writes it as a PNG. DrawFunnelChart
 * sizes the canvas from the number of rows, loads the font, draws the title and legend, finds one
 * scale for the whole chart and gives DrawRow the top edge of each row. Legend and DrawRow paint
 * straight into that shared canvas. The picture is saved once at the end, so nothing is written
 * when the font fails to load.
 */
#include "app/tools/FunnelChart.h"

#include <algorithm>
#include <cmath>

#include "app/tools/Canvas.h"

namespace cutpath {

namespace {

constexpr int MARGIN = 40;
constexpr int HEADER = 150;       // title, subtitle and legend
constexpr int LABEL_WIDTH = 170;  // level names
constexpr int TIME_WIDTH = 150;   // median time to win
constexpr int BAR = 11;           // bar thickness
constexpr int BAR_GAP = 3;
constexpr int ROW_GAP = 16;
// Four bars with their gaps, then the space between rows: 4 * (11 + 3) + 16 = 72 pixels.
constexpr int ROW = 4 * (BAR + BAR_GAP) + ROW_GAP;

const Rgb BACKGROUND{250, 250, 247}, INK{40, 40, 40}, FAINT{120, 120, 120}, RULE{225, 225, 220};

Rgb Color(const unsigned char (&c)[3]) { return Rgb{c[0], c[1], c[2]}; }

// "levels/03.json" -> "03".
std::string ShortName(const std::string& level) {
    std::string name = level;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // The size must exceed 5, so a file named just ".json" keeps its name rather than getting an
    // empty label.
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json") name.resize(name.size() - 5);
    return name;
}

void Legend(Canvas& c, int x, int y) {
    const std::pair<const char*, Rgb> items[] = {{"starts", Color(FunnelColors::STARTS)},
                                                 {"wins", Color(FunnelColors::WINS)},
                                                 {"fails", Color(FunnelColors::FAILS)},
                                                 {"restarts", Color(FunnelColors::RESTARTS)}};
    for (const auto& [name, color] : items) {
        c.FillRect(x, y - 12, 14, 14, color);
        x += 20 + c.Text(x + 20, y, 16, name, INK) + 24;
    }
    c.Text(x + 10, y, 16, "median time to win at the right", FAINT);
}

void DrawRow(Canvas& c, const FunnelRow& row, int y, int barsLeft, int barsWidth, int scale) {
    // The last bar ends at y + 53; the rule at y + 64 lies in the gap, 8 pixels above the next
    // row.
    c.FillRect(MARGIN, y + ROW - ROW_GAP / 2, c.Width() - 2 * MARGIN, 1, RULE);
    const std::string label = ShortName(row.level) + (row.tutorial ? "  tutorial" : "");
    c.Text(MARGIN, y + 2 * (BAR + BAR_GAP) + 4, 18, label, INK);
    const std::pair<int, Rgb> bars[] = {{row.starts, Color(FunnelColors::STARTS)},
                                        {row.wins, Color(FunnelColors::WINS)},
                                        {row.fails, Color(FunnelColors::FAILS)},
                                        {row.restarts, Color(FunnelColors::RESTARTS)}};
    for (int k = 0; k < 4; ++k) {
        const int top = y + k * (BAR + BAR_GAP);
        // A scale of 0 means that all counts are 0, and the test avoids dividing by it. With 760
        // pixels for the bars and a scale of 80, a count of 40 gives a bar of 380.
        const int length =
            scale > 0 ? static_cast<int>(std::lround(static_cast<double>(bars[k].first) * barsWidth / scale)) : 0;
        c.FillRect(barsLeft, top, length, BAR, bars[k].second);
        c.Text(barsLeft + length + 6, top + BAR, 13, std::to_string(bars[k].first), FAINT);
    }
    const double median = row.MedianWinTime();
    char text[32];
    // A negative median means the level was never won; the "-" format simply ignores the extra
    // argument.
    std::snprintf(text, sizeof text, median < 0 ? "-" : "%.0f s", median);
    c.Text(c.Width() - MARGIN - TIME_WIDTH + 40, y + 2 * (BAR + BAR_GAP) + 4, 18, text, INK);
}

}  // namespace

bool DrawFunnelChart(const std::vector<FunnelRow>& rows, const FunnelChartStyle& style, const std::string& file,
                     std::string& error) {
    const int height = HEADER + static_cast<int>(rows.size()) * ROW + MARGIN;
    Canvas canvas(style.width, height, BACKGROUND);
    if (!canvas.LoadFont(style.fontFile, error)) return false;
    canvas.Text(MARGIN, MARGIN + 20, 28, style.title, INK);
    if (!style.subtitle.empty()) canvas.Text(MARGIN, MARGIN + 48, 15, style.subtitle, FAINT);
    Legend(canvas, MARGIN, MARGIN + 82);
    int scale = 0;
    // One maximum over all rows and all four counts keeps bar lengths comparable between levels.
    for (const FunnelRow& r : rows) scale = std::max({scale, r.starts, r.wins, r.fails, r.restarts});
    const int barsLeft = MARGIN + LABEL_WIDTH;
    // The last 40 pixels leave room for the count printed after the longest bar. At the default
    // width: 1200 - 210 - 40 - 150 - 40 = 760.
    const int barsWidth = style.width - barsLeft - MARGIN - TIME_WIDTH - 40;
    for (size_t i = 0; i < rows.size(); ++i) {
        DrawRow(canvas, rows[i], HEADER + static_cast<int>(i) * ROW, barsLeft, barsWidth, scale);
    }
    return canvas.SavePng(file, error);
}

}  // namespace cutpath
