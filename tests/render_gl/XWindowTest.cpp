// The windowed game in a real X window (a virtual display, Xvfb): a mouse drag made
// with xdotool across a block cuts it; R restarts the level; Esc quits and the
// process ends normally. Skipped where Xvfb or xdotool is missing (the install
// script installs both, so CI runs it).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "render_gl/ChildProcess.h"
#include "render_gl/OffscreenGame.h"
#include "support/TempDir.h"

namespace rendergl {

using engine::testing::ReadFile;
using engine::testing::TempDir;

namespace {

constexpr int W = 540, H = 960;         // the game's window, in window units

// Counts the lines of `text` that hold `needle`.
int CountLines(const std::string& text, const std::string& needle) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(needle) != std::string::npos ? 1 : 0;
    return n;
}

// Polls until `done` or the time runs out.
template <class F>
bool WaitFor(F done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A display number whose lock file and socket are free.
int FreeDisplay() {
    for (int n = 90; n < 140; ++n) {
        struct stat st {};
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (stat(lock.c_str(), &st) != 0 && stat(socket.c_str(), &st) != 0) return n;
    }
    return -1;
}

// Where a world point of the test scene shows in the window (window units, y down):
// the scene's camera as data/scene.json places it, on a W x H screen.
struct WindowPoint {
    int x, y;
};
WindowPoint InWindow(const engine::Vector3& world) {
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    engine::GameObject* go = scene.CreateGameObject("Camera");
    go->GetTransform()->SetPosition({0.0f, 3.0f, -20.0f});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    engine::Screen::SetSize(W, H);
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    engine::Scene::SetActive(nullptr);
    return {static_cast<int>(p.x + 0.5f), static_cast<int>(static_cast<float>(H) - p.y + 0.5f)};
}

TEST(XWindow, AMouseDragAcrossABlockCutsItAndTheKeysWork) {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh installs them)";
    const int display = FreeDisplay();
    ASSERT_GT(display, 0) << "no free X display number";
    const std::string name = ":" + std::to_string(display);
    TempDir tmp;
    ChildProcess xvfb;
    ASSERT_TRUE(
        xvfb.Start({"Xvfb", name, "-screen", "0", "1080x1920x24", "-nolisten", "tcp"}, {}, "", tmp / "xvfb.txt"));
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    ASSERT_TRUE(WaitFor([&] { return access(socket.c_str(), F_OK) == 0; }, OUTER_LIMIT_SECONDS))
        << ReadFile(tmp / "xvfb.txt");
    const std::vector<std::string> env = {"DISPLAY=" + name, "SDL_VIDEODRIVER=x11"};

    ChildProcess game;
    const std::string events = tmp / "events.txt", log = tmp / "game.txt";
    ASSERT_TRUE(game.Start({CUTPATH_EXECUTABLE, "play", "--scene", DataPath("scene.json"), "--level",
                            DataPath("levels/cut.json"), "--screen", std::to_string(W) + "x" + std::to_string(H),
                            "--data-dir", tmp / "data", "--events", "--seconds", "300"},
                           env, events, log));
    ASSERT_TRUE(WaitFor([&] { return CountLines(ReadFile(events), "level_loaded") == 1; }, OUTER_LIMIT_SECONDS))
        << ReadFile(log);

    std::string window;
    ASSERT_EQ(
        RunProgram({"xdotool", "search", "--sync", "--name", "Cutpath"}, env, tmp / "window.txt", "", OUTER_LIMIT_SECONDS),
        0);
    std::istringstream(ReadFile(tmp / "window.txt")) >> window;
    ASSERT_FALSE(window.empty());

    // R rebuilds the level through the restart button. Seeing that load also tells that the
    // game's first frames (slow ones: fonts and shaders are made then) are behind it, so the
    // drag below spans several frames.
    ASSERT_EQ(RunProgram({"xdotool", "key", "--window", window, "r"}, env, "", "", OUTER_LIMIT_SECONDS), 0);
    EXPECT_TRUE(WaitFor([&] { return CountLines(ReadFile(events), "level_loaded") == 2; }, OUTER_LIMIT_SECONDS))
        << ReadFile(events);

    // Down above the beam, through it, released below it: a real drag over several frames.
    const WindowPoint top = InWindow({0.8f, 3.2f, 0.0f}), middle = InWindow({0.8f, 1.5f, 0.0f}),
                      bottom = InWindow({0.8f, -0.3f, 0.0f});
    auto x = [](const WindowPoint& p) { return std::to_string(p.x); };
    auto y = [](const WindowPoint& p) { return std::to_string(p.y); };
    const std::vector<std::string> drag = {
        "xdotool",  "mousemove", "--window", window,    x(top),    y(top),    "mousedown", "1",   "sleep",
        "0.3",      "mousemove", "--window", window,    x(middle), y(middle), "sleep",     "0.3", "mousemove",
        "--window", window,      x(bottom),  y(bottom), "sleep",   "0.3",     "mouseup",   "1"};
    ASSERT_EQ(RunProgram(drag, env, "", "", OUTER_LIMIT_SECONDS), 0);
    EXPECT_TRUE(
        WaitFor([&] { return CountLines(ReadFile(events), "\"cut_made\",\"cuts_left\":2") == 1; }, OUTER_LIMIT_SECONDS))
        << ReadFile(events);

    // Esc quits; the game ends normally.
    ASSERT_EQ(RunProgram({"xdotool", "key", "--window", window, "Escape"}, env, "", "", OUTER_LIMIT_SECONDS), 0);
    EXPECT_EQ(game.Wait(OUTER_LIMIT_SECONDS), 0) << ReadFile(log);
    EXPECT_EQ(access((tmp / "data/settings.db").c_str(), F_OK), 0) << "progress was not saved on the way out";
    xvfb.Stop();
}

}  // namespace
}  // namespace rendergl
