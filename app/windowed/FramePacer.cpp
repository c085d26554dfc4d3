/*
 * Times frames against a steady clock and waits out the rest of each one. NextFrameTime stamps the
 * frame's start and WaitForFrameEnd counts from that stamp, so the work done in between shortens
 * the wait.
 */
#include "app/windowed/FramePacer.h"

#include <algorithm>
#include <thread>

#include "platform/time/Time.h"

namespace cutpath {

namespace {
constexpr int DEFAULT_FPS = 60;
constexpr auto SPIN_MARGIN = std::chrono::microseconds(1500);  // woken this early, then yield to the deadline

double Period(int fps) { return 1.0 / static_cast<double>(fps > 0 ? fps : DEFAULT_FPS); }
}  // namespace

FramePacer::FramePacer() : frameStart_(Clock::now()) {}

double FramePacer::NextFrameTime(int fps) {
    const Clock::time_point now = Clock::now();
    double seconds = std::chrono::duration<double>(now - frameStart_).count();
    // At the first call the stamp dates from construction, so the elapsed time would be setup
    // time, not a frame.
    if (first_) seconds = Period(fps);
    first_ = false;
    frameStart_ = now;
    return std::min(seconds, MAX_FRAME_SECONDS);
}

double FramePacer::NextGameTime(int fps, bool replay) {
    const double seconds = NextFrameTime(fps);  // measured either way: the wait starts from it
    return replay ? static_cast<double>(engine::Application::FixedFrameTime()) : seconds;
}

void FramePacer::WaitForFrameEnd(int fps) const {
    const auto deadline =
        frameStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Period(fps)));
    // Sleep can overrun, so it stops short: at 60 fps after 5 ms of work, about 10.2 ms are slept
    // and the last 1.5 yielded away.
    if (Clock::now() + SPIN_MARGIN < deadline) std::this_thread::sleep_until(deadline - SPIN_MARGIN);
    while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace cutpath
