/*
 * Finds a rumble device and plays pulses on it. An object exists only once rumble is initialised,
 * so Pulse needs no checks, and it holds one init of the haptic subsystem until destroyed.
 */
#include "app/windowed/SdlHaptics.h"

#include <SDL2/SDL.h>

namespace cutpath {

std::unique_ptr<SdlHaptics> SdlHaptics::OpenFirst() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            return std::unique_ptr<SdlHaptics>(new SdlHaptics(h));
        }
        // A device that opens but cannot rumble is closed before the next is tried.
        SDL_HapticClose(h);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHaptics::~SdlHaptics() {
    SDL_HapticClose(device_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Pulse(engine::HapticPulse type) {
    const engine::HapticShape shape = engine::ShapeOf(type);
    SDL_HapticRumblePlay(device_, shape.strength, static_cast<Uint32>(shape.milliseconds));
}

}  // namespace cutpath
