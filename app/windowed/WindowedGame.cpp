#include "app/windowed/WindowedGame.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>

#include "app/GameSession.h"
#include "app/RunOptions.h"
#include "app/windowed/FramePacer.h"
#include "app/windowed/GameKeys.h"
#include "app/windowed/GameWindow.h"
#include "app/windowed/SdlAudioDevice.h"
#include "app/windowed/SdlHaptics.h"
#include "app/windowed/SdlPointer.h"
#include "app/windowed/WindowEvents.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/services/DebugLog.h"
#include "platform/time/Time.h"

namespace cutpath {

int PlayWindowed(const std::vector<std::string>& args) {
    RunOptions options;
    std::string error;
    if (!ParseRunOptions(args, options, error)) {
        std::cerr << "cutpath play: " << error << '\n';
        return 2;
    }
    const bool sizeGiven = std::find(args.begin(), args.end(), "--screen") != args.end();
    GameSession session;
    if (!session.Open(options, error)) {
        std::cerr << "cutpath play: " << error << '\n';
        return 1;
    }
    GameWindow window(session);
    engine::gl::WindowOptions windowOptions;
    // A script's pixels are those of the screen it was written for (--screen, else the size `run` plays at),
    // so a scripted session opens a window of that size rather than one fitted to the desktop.
    if (sizeGiven || !options.input.empty()) {
        windowOptions.width = options.screenWidth;
        windowOptions.height = options.screenHeight;
    }
    windowOptions.multisamples = GameWindow::PLAY_MULTISAMPLES;
    if (!window.Open(windowOptions, error)) {
        std::cerr << "cutpath play: " << error
                  << "\n(without a display, `cutpath screenshot --out FILE.png` draws a frame and `cutpath run` plays "
                     "headless)\n";
        return 1;
    }
    window.Window().SetSwapInterval(1);
    SdlPointer* pointer = nullptr;
    if (options.input.empty()) {
        auto backend = std::make_unique<SdlPointer>(window.Window());
        pointer = backend.get();
        engine::Input::SetBackend(std::move(backend));  // owned by Input until the session closes
    }
    auto previousHaptics = engine::Haptics::SetDevice(SdlHaptics::OpenFirst());
    OpenSdlSound();  // before the scene loads: the sound set is made only when there is an output
    if (!session.LoadScene(error)) {
        std::cerr << "cutpath play: " << error << '\n';
        engine::Audio::SetDevice(nullptr);
        engine::Haptics::SetDevice(std::move(previousHaptics));
        return 1;
    }
    if (options.events) session.ReportEvents(std::cout);
    window.Attach();
    RestartKey restartKey(session.GetScene());

    FramePacer pacer;
    for (;;) {
        const LoopRequests requests = HandleWindowEvents(window.Window(), pointer);
        if (requests.quit) break;
        if (requests.resized) window.FollowDrawableSize();
        if (requests.restart) restartKey.Press();
        // --fps paces the window at another rate than the game's (its steps stay 1/60 s).
        const int fps = options.fps.value_or(engine::Application::TargetFrameRate());
        session.RunFrameOf(pacer.NextGameTime(fps, !options.input.empty()));
        window.Window().SwapBuffers();
        if (engine::Application::QuitRequested() || RunLimitReached(options)) break;
        pacer.WaitForFrameEnd(fps);
    }
    session.Close();  // saves progress; the sound set lets go of its clips
    engine::Audio::SetDevice(nullptr);
    engine::Haptics::SetDevice(std::move(previousHaptics));
    return 0;
}

}  // namespace cutpath
