#pragma once
// Haptics: short vibration pulses for success and failure.
//
// The game calls Haptics::Pulse(); the platform puts one HapticsDevice in the
// process-wide slot at start-up (the desktop build: SDL's haptic device where
// one exists; the page: the browser's vibration). With no device set, a pulse
// does nothing.

#include <memory>

namespace engine {

enum class HapticPulse { Success, Failure };

// The feel of a pulse, for devices that play a strength for a time: short and
// light for success, longer and stronger for failure.
struct HapticShape {
    float strength;  // 0..1, where a device can vary it
    int milliseconds;
};
constexpr HapticShape ShapeOf(HapticPulse type) {
    return type == HapticPulse::Success ? HapticShape{0.45f, 80} : HapticShape{0.8f, 220};
}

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
