#pragma once
// Test helper: the game as `cutpath screenshot` runs it (GameSession, the fixed
// frame time, SDL's offscreen driver with Mesa's software GL), plus what the tests
// need to look at its pictures: capture a frame, project world points to pixels,
// find objects, replace the pointer script.
//
// Each instance makes a fresh data folder (removed at the end), so every run starts
// at the first stored level. One per process at a time (the game's clocks, input
// and stored settings are process-wide).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/windowed/GameWindow.h"
#include "platform/core/Vector3.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

namespace rendergl {

// A captured frame: RGBA8, rows bottom first (pixel (0, 0) is the bottom-left, as the
// engine's screen points count).
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    engine::Color At(int x, int y) const;  // 0..1 channels; outside the picture: transparent black
    // Writes the picture as <name>.png into $CUTPATH_TEST_PICTURES when that is set (to look at a failure).
    void SaveIfAsked(const std::string& name) const;
};

// A screen rectangle in pixels.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    int Area() const { return (x1 - x0) * (y1 - y0); }
};

// The bounding rectangle of a UI element's corners on the screen.
PixelRect ScreenRectOf(const engine::RectTransform& rect);
// Pixels of `picture` inside `r` for which `match` holds.
template <class F>
int CountPixels(const Picture& picture, const PixelRect& r, F match) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += match(picture.At(x, y)) ? 1 : 0;
    return n;
}
// Mean absolute difference of two pictures' RGB inside `r` (0..1).
float MeanDifference(const Picture& a, const Picture& b, const PixelRect& r);
// A square of `half` pixels around a screen point.
PixelRect Around(const engine::Vector3& screenPoint, int half);
// True when `c` is within `tolerance` of `want` on each of r, g, b.
bool Near(const engine::Color& c, const engine::Color& want, float tolerance);

class OffscreenGame {
public:
    OffscreenGame();
    ~OffscreenGame();

    // Opens the session on the scene (empty: the main scene) with the level file
    // (empty: the scene's own lists) at width x height, and loads it. Fails the test on error.
    void Open(const std::string& scene, const std::string& level, int width, int height);
    // Replaces the pointer with a script (PointerScript syntax; its times are game times,
    // its world lines mapped through the main camera as in a run).
    void SetPointerScript(const std::string& text);
    // Runs fixed frames (not drawn) until the game time reaches `seconds`.
    void RunUntil(double seconds);
    // Draws the scene as it is now and reads the picture back.
    Picture Capture();

    engine::Scene& Scene() { return session_.GetScene(); }
    // The pixel of a world point through the main camera (z: distance in front).
    engine::Vector3 Project(const engine::Vector3& world) const;
    // First live object of that name anywhere in the scene (depth first), or null.
    engine::GameObject* Find(const std::string& name) const;
    cutpath::GameWindow& Window() { return *window_; }

private:
    engine::testing::TempDir dataDir_;  // outlives the session, which keeps its files open
    cutpath::GameSession session_;
    std::unique_ptr<cutpath::GameWindow> window_;
};

// Paths of the test data (scene and levels beside this file) and the shipped assets.
std::string DataPath(const std::string& relative);
std::string AssetPath(const std::string& relative);

}  // namespace rendergl
