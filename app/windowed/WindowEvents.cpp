/*
 * Empties SDL's event queue once per frame into a few flags for the loop, and tells when a limited
 * run is over. Flags are only ever raised, so several presses of R in one frame ask for one
 * restart.
 */
#include "app/windowed/WindowEvents.h"

#include <SDL2/SDL.h>

#include "app/windowed/SdlPointer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/time/Time.h"

namespace cutpath {

LoopRequests HandleWindowEvents(const engine::gl::GlWindow& window, SdlPointer* pointer) {
    LoopRequests requests;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (pointer) pointer->Handle(e);
        if (e.type == SDL_QUIT) requests.quit = true;
        // Holding a key makes SDL send repeats; without this check a held R would restart again
        // and again.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_ESCAPE) requests.quit = true;
            if (e.key.keysym.sym == SDLK_r) requests.restart = true;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == window.WindowId() &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            requests.resized = true;
        }
    }
    return requests;
}

bool RunLimitReached(const RunOptions& options) {
    // When both limits are given, the frame count decides and the seconds are not looked at.
    if (options.frames) return engine::Time::FrameCount() >= *options.frames;
    if (options.seconds) return engine::Time::Now() + 1e-9 >= *options.seconds;
    return false;
}

}  // namespace cutpath
