/*
 * Passes pulses to whichever device the slot holds, by default one that ignores them.
 */
#include "platform/services/Haptics.h"

#include "platform/services/ServiceSlot.h"

namespace engine {

namespace {

class NoHaptics final : public HapticsDevice {
public:
    void Pulse(HapticPulse) override {}
};

using HapticsSlot = ServiceSlot<HapticsDevice, NoHaptics>;

}  // namespace

void Haptics::Pulse(HapticPulse type) { HapticsSlot::Get().Pulse(type); }

// The caller owns the returned device, so ignoring the result destroys it at once.
std::unique_ptr<HapticsDevice> Haptics::SetDevice(std::unique_ptr<HapticsDevice> device) {
    return HapticsSlot::Set(std::move(device));
}

}  // namespace engine
