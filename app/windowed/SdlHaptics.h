#pragma once
// SdlHaptics: the desktop build's haptics device: rumble on the first haptic
// device SDL finds (a gamepad or a phone's vibrator), in the pulses' shapes.

#include <memory>

#include "platform/services/Haptics.h"

struct _SDL_Haptic;

namespace cutpath {

class SdlHaptics final : public engine::HapticsDevice {
public:
    // The first device that can rumble, or null when there is none (then pulses do nothing).
    static std::unique_ptr<SdlHaptics> OpenFirst();
    ~SdlHaptics() override;
    void Pulse(engine::HapticPulse type) override;

private:
    explicit SdlHaptics(_SDL_Haptic* device) : device_(device) {}
    _SDL_Haptic* device_;  // owned; closed with the haptic subsystem
};

}  // namespace cutpath
