/*
 * Turns a command line into one saved picture. The words are split between this command's own
 * options and those shared with `run`, then the session and an offscreen window are opened in
 * interleaved steps, because the scene loads against the drawable size. Frames run undrawn until
 * the one that reaches the asked time, whose pixels are read back and written out.
 */
#include "app/windowed/ScreenshotCommand.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "app/GameSession.h"
#include "app/windowed/GameWindow.h"
#include "platform/core/Screen.h"
#include "platform/time/Time.h"

namespace cutpath {

namespace {

constexpr double TIME_EPSILON = 1e-9;  // seconds a frame may fall short of --at and still count

}  // namespace

bool ParseScreenshotOptions(const std::vector<std::string>& args, ScreenshotOptions& out, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--out" && a != "--at") {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // Stepping past the value keeps it from being read as an option itself; when an option is
        // repeated, the last one wins.
        const std::string& v = args[++i];
        if (a == "--out") {
            if (!CheckPathValue(a, v, error)) return false;
            out.out = v;
            continue;
        }
        char* end = nullptr;
        out.at = std::strtod(v.c_str(), &end);
        // strtod stops at the first character it cannot use, so "2s" leaves end short of the
        // string's end. It accepts "inf" and "nan", hence isfinite; an empty word would pass the
        // end test and needs its own.
        if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(out.at) || out.at < 0) {
            error = "--at takes a game time in seconds >= 0, not \"" + v + "\"";
            return false;
        }
    }
    if (!ParseRunOptions(rest, out.run, error)) return false;
    if (out.run.seconds || out.run.frames) {
        error = "--seconds and --frames are for `run`; give the frame's game time with --at";
        return false;
    }
    if (out.out.empty()) {
        error = "--out FILE.png is required";
        return false;
    }
    return true;
}

int RunScreenshot(const std::vector<std::string>& args) {
    ScreenshotOptions options;
    std::string error;
    if (!ParseScreenshotOptions(args, options, error)) {
        std::cerr << "cutpath screenshot: " << error << '\n';
        return 2;
    }
    options.run.temporaryData = true;  // without --data-dir: a fresh folder, so the player's progress is left alone
    GameSession session;
    // Declared after the session so that every return destroys it first.
    GameWindow window(session);
    engine::gl::WindowOptions windowOptions;
    windowOptions.offscreen = true;
    windowOptions.resizable = false;
    windowOptions.width = options.run.screenWidth;
    windowOptions.height = options.run.screenHeight;
    if (!session.Open(options.run, error) || !window.Open(windowOptions, error) || !session.LoadScene(error)) {
        std::cerr << "cutpath screenshot: " << error << '\n';
        return 1;
    }
    if (options.run.events) session.ReportEvents(std::cout);
    window.Attach();
    engine::gl::RenderSystem& system = *window.System();
    for (;;) {
        // Decided before the frame runs, from the time it will reach: with 1/60 s steps and --at
        // 0.05, the frame starting at 2/60 is the last. The epsilon absorbs rounding in the summed
        // steps. A quit request ends the wait early, and the next frame is kept instead.
        const bool last = engine::Time::Now() + engine::Application::FixedFrameTime() + TIME_EPSILON >= options.at ||
                          engine::Application::QuitRequested();
        system.SetEnabled(last);
        session.RunFrame();
        if (last) break;
    }
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    const std::vector<unsigned char> pixels = engine::gl::ReadPixels(w, h);
    if (!engine::gl::WritePng(options.out, w, h, pixels, error)) {
        std::cerr << "cutpath screenshot: " << error << '\n';
        return 1;
    }
    std::cerr << "cutpath screenshot: wrote " << options.out << " (" << w << "x" << h << ", frame "
              << engine::Time::FrameCount() << ", game time " << engine::Time::Now() << " s)\n";
    session.Close();
    return 0;
}

}  // namespace cutpath
