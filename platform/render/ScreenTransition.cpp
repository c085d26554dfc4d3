/*
 * Derives the transition's progress from the game clock and the start time kept by Begin, so no
 * per-frame update is needed.
 */
#include "platform/render/ScreenTransition.h"

#include "platform/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScreenTransition);

void ScreenTransition::Arm(bool armed) { armed_ = armed; }

void ScreenTransition::Begin(float seconds) {
    // The negated test turns NaN away too.
    if (!(seconds > 0.0f)) return;
    armed_ = false;
    startedAt_ = Time::Now();
    seconds_ = seconds;
    ++started_;
}

float ScreenTransition::Progress() const {
    if (startedAt_ < 0.0) return -1.0f;
    const double t = (Time::Now() - startedAt_) / static_cast<double>(seconds_);
    // Half a second into two gives 0.25.
    return t >= 1.0 ? -1.0f : static_cast<float>(t < 0.0 ? 0.0 : t);
}

}  // namespace engine
