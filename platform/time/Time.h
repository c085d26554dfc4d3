#pragma once
// Game time and the application's frame-rate setting, as the frame loop sets them.

namespace engine {

// Clock of the running frame. The frame loop advances it once per frame before
// anything of that frame runs; every read within one frame gives the same values.
class Time {
public:
    // Game time in seconds at this frame: the sum of the frame times so far, this one included.
    static double Now() { return now_; }
    static float NowF() { return static_cast<float>(now_); }
    // Length of this frame in seconds.
    static float DeltaTime() { return deltaTime_; }
    // Number of this frame; the first frame is 1, 0 before any frame ran.
    static int FrameCount() { return frameCount_; }
    // Length of one physics step in seconds.
    static constexpr float FIXED_DELTA_TIME = 0.02f;

    // Frame loop only: begin the next frame lasting `dt` seconds.
    static void Advance(float dt) {
        deltaTime_ = dt;
        now_ += dt;
        ++frameCount_;
    }
    // Back to the state before the first frame (tests, new runs).
    static void Reset() {
        now_ = 0.0;
        deltaTime_ = 0.0f;
        frameCount_ = 0;
    }

private:
    static inline double now_ = 0.0;
    static inline float deltaTime_ = 0.0f;
    static inline int frameCount_ = 0;
};

// Process-wide application settings.
class Application {
public:
    // Frames per second the loop aims at; headless runs use 1 / this as their fixed frame time.
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // The frame time a headless run uses: 1 / target frame rate, or 1/60 when none is set.
    static float FixedFrameTime() {
        return targetFrameRate_ > 0 ? 1.0f / static_cast<float>(targetFrameRate_) : 1.0f / 60.0f;
    }
    static void RequestQuit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void Reset() {
        targetFrameRate_ = -1;
        quitRequested_ = false;
    }

private:
    static inline int targetFrameRate_ = -1;  // -1: none set
    static inline bool quitRequested_ = false;
};

}  // namespace engine
