#pragma once
// FramePacer: keeps the windowed loop at the application's target frame rate and
// measures the real time each frame took, for the frame's delta time.

#include <chrono>

namespace cutpath {

class FramePacer {
public:
    static constexpr double MAX_FRAME_SECONDS = 0.1;  // a longer stall (a dragged window) counts as this much game time

    FramePacer();
    // Seconds since the previous call (the first call: one frame at `fps`), at most MAX_FRAME_SECONDS.
    double NextFrameTime(int fps);
    // Game seconds the frame advances: NextFrameTime, or one fixed frame (as the headless run
    // steps) when `replay`: a script is a replay in game time, so a slow display (software GL
    // under load) slows the picture, never the outcome.
    double NextGameTime(int fps, bool replay);
    // Sleeps until one frame at `fps` (60 when fps <= 0) has passed since the last NextFrameTime.
    void WaitForFrameEnd(int fps) const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart_;
    bool first_ = true;
};

}  // namespace cutpath
