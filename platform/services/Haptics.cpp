#include "platform/services/Haptics.h"

namespace engine {

namespace {
std::unique_ptr<HapticsDevice>& Slot() {
    static std::unique_ptr<HapticsDevice> device;
    return device;
}
}  // namespace

void Haptics::Pulse(HapticPulse type) {
    if (Slot()) Slot()->Pulse(type);
}

std::unique_ptr<HapticsDevice> Haptics::SetDevice(std::unique_ptr<HapticsDevice> device) {
    std::swap(Slot(), device);
    return device;
}

}  // namespace engine
