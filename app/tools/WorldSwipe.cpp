/*
 * Writes swipes as input-script lines, one JSON object per line. Rounded and ScriptLine share
 * RoundTo and the same steps, so a swipe that is rounded before it is played matches the line
 * written for it.
 */
#include "app/tools/WorldSwipe.h"

#include <cmath>
#include <sstream>

namespace cutpath {

namespace {

constexpr double TIME_STEP = 1e-3;   // seconds: how finely times are written
constexpr double POINT_STEP = 1e-3;  // world units: how finely points are written

// Rounds to the nearest multiple of `step`: 0.1234 at 0.001 gives 0.123, and -0.0004 gives a
// negative zero, which becomes plain 0.
double RoundTo(double v, double step) {
    const double r = std::round(v / step) * step;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

// Shortest text of a rounded value: 0.5, 3.2, -1, 0.125.
std::string Number(double v, double step) {
    std::ostringstream out;
    // Twelve digits hide the binary residue of the multiplication, so 3.2 is not written as
    // 3.2000000000000002.
    out.precision(12);
    out << RoundTo(v, step);
    return out.str();
}

std::string Point(const engine::Vector2& p) {
    return "[" + Number(p.x, POINT_STEP) + ", " + Number(p.y, POINT_STEP) + "]";
}

}  // namespace

WorldSwipe WorldSwipe::Rounded() const {
    auto point = [](const engine::Vector2& p) {
        return engine::Vector2(static_cast<float>(RoundTo(p.x, POINT_STEP)),
                               static_cast<float>(RoundTo(p.y, POINT_STEP)));
    };
    return WorldSwipe{RoundTo(t, TIME_STEP), RoundTo(duration, TIME_STEP), point(from), point(to)};
}

std::string ScriptLine(const WorldSwipe& swipe) {
    return "{\"t\": " + Number(swipe.t, TIME_STEP) +
           ", \"type\": \"swipe\", \"space\": \"world\", \"from\": " + Point(swipe.from) +
           ", \"to\": " + Point(swipe.to) + ", \"duration\": " + Number(swipe.duration, TIME_STEP) + "}";
}

std::string ScriptText(const std::vector<WorldSwipe>& swipes, const std::string& comment) {
    std::string text;
    // An empty comment yields no lines, so the text then starts with the first swipe.
    std::istringstream lines(comment);
    for (std::string line; std::getline(lines, line);) text += "# " + line + "\n";
    for (const WorldSwipe& s : swipes) text += ScriptLine(s) + "\n";
    return text;
}

}  // namespace cutpath
