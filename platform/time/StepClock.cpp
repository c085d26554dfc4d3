#include "platform/time/StepClock.h"

namespace engine {

namespace {
constexpr double ROUNDING = 1e-9;  // seconds: frame times of float sums that fall short by rounding
}  // namespace

int StepClock::StepsDue(double frameSeconds, double stepSeconds) {
    if (!(stepSeconds > 0.0)) return 0;
    owed_ += frameSeconds;
    int steps = 0;
    while (owed_ + ROUNDING >= stepSeconds * (1.0 - STEP_TOLERANCE)) {
        owed_ -= stepSeconds;
        ++steps;
    }
    return steps;
}

}  // namespace engine
