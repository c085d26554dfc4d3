/*
 * Drives one game session and its offscreen window for the render tests, and measures the frames
 * they draw. Open must come first, since it builds the window that Capture draws with; after that
 * a test scripts the pointer, runs frames up to a game time and captures. Running and drawing are
 * separate, so a picture shows the state left by the last frame run. The free functions turn
 * interface elements and points into pixel rectangles and compare pictures inside them.
 */
#include "render_gl/OffscreenGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace rendergl {

namespace fs = std::filesystem;

engine::Color Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Four bytes a pixel, row by row: in a picture 540 wide, pixel (2, 1) starts at byte (540 + 2)
    // * 4 = 2168.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void Picture::SaveIfAsked(const std::string& name) const {
    const char* dir = std::getenv("CUTPATH_TEST_PICTURES");
    // An empty variable counts as unset. A failed write is reported without ending the test.
    if (!dir || !*dir) return;
    std::string error;
    if (!engine::gl::WritePng((fs::path(dir) / (name + ".png")).string(), width, height, rgba, error))
        ADD_FAILURE() << error;
}

PixelRect ScreenRectOf(const engine::RectTransform& rect) {
    const engine::Rect r = rect.WorldBounds();
    // Rounding outwards keeps partly covered pixels: an element from 10.2 to 19.5 gives 10 to 20,
    // the end exclusive.
    return {static_cast<int>(std::floor(r.min.x)), static_cast<int>(std::floor(r.min.y)),
            static_cast<int>(std::ceil(r.Max().x)), static_cast<int>(std::ceil(r.Max().y))};
}

float MeanDifference(const Picture& a, const Picture& b, const PixelRect& r) {
    double sum = 0;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const engine::Color p = a.At(x, y), q = b.At(x, y);
            sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
            // Each pixel counts three channels, so a lone pixel that differs by 0.3 in red only
            // gives a mean of 0.1.
            n += 3;
        }
    }
    // An empty rectangle has nothing to compare and gives 0, the same as equal pictures.
    return n ? static_cast<float>(sum / n) : 0.0f;
}

PixelRect Around(const engine::Vector3& p, int half) {
    const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
    // The extra one takes in the centre pixel, so the side is odd: a half of 60 gives 121 pixels.
    return {x - half, y - half, x + half + 1, y + half + 1};
}

bool Near(const engine::Color& c, const engine::Color& want, float tolerance) {
    return std::fabs(c.r - want.r) <= tolerance && std::fabs(c.g - want.g) <= tolerance &&
           std::fabs(c.b - want.b) <= tolerance;
}

std::string DataPath(const std::string& relative) { return (fs::path(CUTPATH_TEST_DATA_DIR) / relative).string(); }
std::string AssetPath(const std::string& relative) {
    return (fs::path(CUTPATH_SOURCE_DIR) / "assets" / relative).string();
}

OffscreenGame::OffscreenGame() = default;

OffscreenGame::~OffscreenGame() {
    // The window was built on the session, so it goes before the session closes.
    window_.reset();
    session_.Close();
}

void OffscreenGame::Open(const std::string& scene, const std::string& level, int width, int height) {
    ASSERT_FALSE(dataDir_.Path().empty()) << "no temporary data folder";
    cutpath::RunOptions options;
    options.scene = scene;
    options.level = level;
    options.dataDir = dataDir_.Path();
    options.assets = AssetPath("");
    options.screenWidth = width;
    options.screenHeight = height;
    std::string error;
    ASSERT_TRUE(session_.Open(options, error)) << error;
    window_ = std::make_unique<cutpath::GameWindow>(session_);
    engine::gl::WindowOptions windowOptions;
    windowOptions.offscreen = true;
    windowOptions.resizable = false;
    windowOptions.width = width;
    windowOptions.height = height;
    ASSERT_TRUE(window_->Open(windowOptions, error)) << error;
    ASSERT_TRUE(session_.LoadScene(error)) << error;
    window_->Attach();
    window_->System()->SetEnabled(false);  // frames run undrawn; Capture() draws
}

void OffscreenGame::SetPointerScript(const std::string& text) {
    std::string error;
    ASSERT_TRUE(session_.UseInputText(text, "test script", error)) << error;  // world lines map as in a run
}

void OffscreenGame::RunUntil(double seconds) {
    // At least one frame runs even when the time has already been reached, so RunUntil(0.0) still
    // steps the scene once. The small margin keeps rounding in the summed frame times from adding
    // a frame.
    do {
        session_.RunFrame();
    } while (engine::Time::Now() + 1e-9 < seconds);
}

Picture OffscreenGame::Capture() {
    window_->Renderer().DrawFrame(session_.GetScene());
    Picture p;
    p.width = engine::Screen::Width();
    p.height = engine::Screen::Height();
    p.rgba = engine::gl::ReadPixels(p.width, p.height);
    return p;
}

engine::Vector3 OffscreenGame::Project(const engine::Vector3& world) const {
    // Makes this session's scene the active one before the main camera is looked up.
    engine::Scene::SetActive(&const_cast<cutpath::GameSession&>(session_).GetScene());
    const engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->WorldToScreenPoint(world) : engine::Vector3{-1, -1, -1};
}

engine::GameObject* OffscreenGame::Find(const std::string& name) const {
    std::vector<engine::GameObject*> stack = const_cast<cutpath::GameSession&>(session_).GetScene().Roots();
    // The stack is popped from its back, so roots, and children below, are pushed in reverse to be
    // visited in scene order. With duplicate names the first in that order wins.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        engine::GameObject* go = stack.back();
        stack.pop_back();
        if (go->Name() == name) return go;
        const auto& kids = go->GetTransform()->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    return nullptr;
}

}  // namespace rendergl
