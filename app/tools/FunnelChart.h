#pragma once
// FunnelChart: the level funnel drawn as a PNG: one row per level in play order,
// with bars for its starts, wins, fails and restarts on one scale and its median
// time to win at the right.

#include <string>
#include <vector>

#include "app/tools/LevelFunnel.h"

namespace cutpath {

struct FunnelChartStyle {
    int width = 1200;      // pixels
    std::string fontFile;  // TrueType font for the labels
    std::string title = "Level funnel";
    std::string subtitle;  // e.g. where the reports came from
};

// Draws the rows and writes the PNG. False with a one-line error.
bool DrawFunnelChart(const std::vector<FunnelRow>& rows, const FunnelChartStyle& style, const std::string& file,
                     std::string& error);

// The colours of the four bars, in the order starts, wins, fails, restarts (tests read them back).
struct FunnelColors {
    static constexpr unsigned char STARTS[3] = {90, 140, 220};
    static constexpr unsigned char WINS[3] = {70, 170, 90};
    static constexpr unsigned char FAILS[3] = {215, 70, 60};
    static constexpr unsigned char RESTARTS[3] = {235, 160, 40};
};

}  // namespace cutpath
