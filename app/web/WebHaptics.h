#pragma once
// WebHaptics: the page's haptics device: the browser's vibration
// (navigator.vibrate) for the length of each pulse's shape; nothing where the
// browser has no vibration (desktop browsers, iOS).

#include "platform/services/Haptics.h"

namespace cutpath::web {

class WebHaptics final : public engine::HapticsDevice {
public:
    void Pulse(engine::HapticPulse type) override;
};

}  // namespace cutpath::web
