#pragma once
// Haptics: short vibration pulses for success and failure.
//
// The game calls Haptics::Pulse(); the platform puts one HapticsDevice in the
// process-wide slot at start-up (the desktop build: SDL's haptic device where
// one exists). With no device set, a pulse does nothing.

#include <memory>

namespace engine {

enum class HapticPulse { Success, Failure };

// A device that can give pulses; owned by the Haptics slot.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Pulse(HapticPulse type) = 0;
};

class Haptics {
public:
    // Gives one pulse of `type` with the default strength and length.
    static void Pulse(HapticPulse type);
    // Replaces the device (nullptr: none); returns the previous one.
    static std::unique_ptr<HapticsDevice> SetDevice(std::unique_ptr<HapticsDevice> device);
};

}  // namespace engine
