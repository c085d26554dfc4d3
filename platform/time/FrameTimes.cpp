#include "platform/time/FrameTimes.h"

#include "platform/time/Time.h"

namespace engine {

namespace {
// Added to the run's seed for the frame-time stream: any fixed odd constant keeps the two streams apart.
constexpr uint64_t FRAME_TIME_STREAM = 0x9E3779B97F4A7C15ull;
}  // namespace

FrameTimes::FrameTimes(int fps, double jitter, uint64_t runSeed)
    : fps_(fps), jitter_(jitter), rng_(runSeed + FRAME_TIME_STREAM), share_(Draw()) {}

double FrameTimes::Draw() {
    if (!(jitter_ > 0.0)) return 1.0;
    return 1.0 + jitter_ * (2.0 * static_cast<double>(rng_.Value()) - 1.0);
}

float FrameTimes::Peek() const {
    const float period = fps_ > 0 ? 1.0f / static_cast<float>(fps_) : Application::FixedFrameTime();
    // Without jitter exactly the period, as the headless frame time has always been.
    return share_ == 1.0 ? period : static_cast<float>(static_cast<double>(period) * share_);
}

float FrameTimes::Next() {
    const float seconds = Peek();
    share_ = Draw();
    return seconds;
}

}  // namespace engine
