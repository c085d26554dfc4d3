#include "app/web/WebGame.h"

#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>

#include "app/GameSession.h"
#include "app/RunOptions.h"
#include "app/web/IdbfsSync.h"
#include "app/web/PageBridge.h"
#include "app/web/WebHaptics.h"
#include "app/windowed/FramePacer.h"
#include "app/windowed/GameKeys.h"
#include "app/windowed/GameWindow.h"
#include "app/windowed/SdlAudioDevice.h"
#include "app/windowed/SdlPointer.h"
#include "app/windowed/WindowEvents.h"
#include "platform/input/Input.h"
#include "platform/services/Haptics.h"
#include "platform/storage/StoredSettings.h"
#include "platform/time/Time.h"

namespace cutpath::web {

namespace {

constexpr double HEADLESS_MS_PER_ANIMATION_FRAME = 10.0;  // fixed-time frames run back to back this long
constexpr double HEADLESS_DEFAULT_SECONDS = 10.0;         // as `cutpath run`
constexpr const char* DATA_DIR = "/data";                 // IndexedDB behind it (page.js mounts it)
constexpr const char* ASSET_DIR = "/assets";              // the packed assets
constexpr int MULTISAMPLES = 0;

// Everything the page's game keeps between animation frames; lives until the page goes.
struct Page {
    RunOptions options;
    bool headless = false;
    GameSession session;
    std::unique_ptr<GameWindow> window;      // null when headless
    SdlPointer* pointer = nullptr;           // owned by engine::Input; null with a scripted pointer
    FramePacer pacer;                        // measures the frame time (the browser paces the frames)
    std::unique_ptr<RestartKey> restartKey;  // R: the restart button's click in the next UI step
    bool finished = false;
};

Page* page = nullptr;

void Finish(int code) {
    if (page->finished) return;
    page->finished = true;
    emscripten_cancel_main_loop();
    page->window.reset();
    page->session.Close();  // saves, and the save goes on to IndexedDB
    NotifyFinished(code);
}

bool Done() { return engine::Application::QuitRequested() || RunLimitReached(page->options); }

void HeadlessFrames() {
    const double start = emscripten_get_now();
    do {
        if (Done()) return Finish(0);
        page->session.RunFrame();
    } while (emscripten_get_now() - start < HEADLESS_MS_PER_ANIMATION_FRAME);
}

void PlayFrame() {
    GameWindow& window = *page->window;
    const double start = emscripten_get_now();
    const LoopRequests requests = HandleWindowEvents(window.Window(), page->pointer);
    if (requests.resized) window.FollowDrawableSize();
    if (requests.restart && page->restartKey) page->restartKey->Press();
    // requests.quit is not for a page: a tab is left by closing it, and page.js saves then.
    const int fps = engine::Application::TargetFrameRate();
    const double eventsDone = emscripten_get_now();
    // A script (?input=) replays in game time, as in the window.
    page->session.RunFrameOf(page->pacer.NextGameTime(fps, !page->options.input.empty()));
    const double sceneDone = emscripten_get_now();
    window.Window().SwapBuffers();
    NotifyFramePhases(eventsDone - start, sceneDone - eventsDone, emscripten_get_now() - sceneDone);
    if (Done()) Finish(0);
}

void Frame() { page->headless ? HeadlessFrames() : PlayFrame(); }

int Fail(int code, const std::string& what) {
    std::cerr << "cutpath: " << what << '\n';
    ShowFailure(what);
    return code;
}

}  // namespace

int Start(const std::vector<std::string>& words) {
    page = new Page();  // never freed: the page's game lives as long as the page
    const std::string command = words.empty() ? "play" : words[0];
    if (command != "play" && command != "run") return Fail(2, "unknown command \"" + command + "\"");
    page->headless = command == "run";
    std::vector<std::string> args = {"--assets", ASSET_DIR, "--data-dir", DATA_DIR};
    args.insert(args.end(), words.begin() + (words.empty() ? 0 : 1), words.end());
    std::string error;
    if (!ParseRunOptions(args, page->options, error)) return Fail(2, error);
    RunOptions& options = page->options;
    if (page->headless && !options.seconds && !options.frames) options.seconds = HEADLESS_DEFAULT_SECONDS;

    engine::StoredSettings::Global().SetSync(std::make_unique<IdbfsSync>());
    if (!page->session.Open(options, error)) return Fail(1, error);
    if (!page->headless) {
        page->window = std::make_unique<GameWindow>(page->session);
        engine::gl::WindowOptions windowOptions;
        const CssSize css = CanvasCssSize();
        windowOptions.width = css.width;
        windowOptions.height = css.height;
        windowOptions.multisamples = MULTISAMPLES;
        if (!page->window->Open(windowOptions, error)) return Fail(1, error);
        if (options.input.empty()) {
            auto backend = std::make_unique<SdlPointer>(page->window->Window());
            page->pointer = backend.get();
            engine::Input::SetBackend(std::move(backend));
        }
        engine::Haptics::SetDevice(std::make_unique<WebHaptics>());
        OpenSdlSound();  // SDL's Web Audio output; page.js resumes it when the first touch ends
    }
    if (!page->session.LoadScene(error)) return Fail(1, error);
    page->restartKey = std::make_unique<RestartKey>(page->session.GetScene());
    if (options.events) page->session.ReportEvents(std::cout);
    if (page->window) page->window->Attach();
    NotifyStarted();
    emscripten_set_main_loop(Frame, 0, 1);  // the browser's animation frames from here on
    return 0;
}

}  // namespace cutpath::web

extern "C" {

EMSCRIPTEN_KEEPALIVE double cutpath_page_visibility(int visible) {
    using cutpath::web::page;
    if (!page || page->finished) return engine::Time::Now();
    if (visible) {
        // The time base restarts now: the first frame after the return is one frame long, not the
        // time the tab was away (the frame loop did not run meanwhile).
        page->pacer.NextFrameTime(engine::Application::TargetFrameRate());
        emscripten_resume_main_loop();
    } else {
        emscripten_pause_main_loop();
    }
    return engine::Time::Now();
}
}
