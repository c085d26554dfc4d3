// The game advances in steps of 1/60 s whatever its frames last: a run at --fps N, with or
// without uneven frames, and a window's measured frame times, run the steps due in each frame.

#include <gtest/gtest.h>

#include <cmath>

#include "levels/SessionRun.h"
#include "support/ShippedLevels.h"
#include "platform/time/Time.h"

using namespace levelstest;
using engine::testing::LevelFile;

namespace {
constexpr double STEP = 1.0 / 60;
}  // namespace

// Over one second of frames at each rate, the game runs sixty steps, give or take the one owed.
TEST(FrameSteps, ASecondOfFramesAtAnyRateIsSixtyStepsOfTheGame) {
    struct Case {
        int fps;
        double jitter;
    };
    for (const Case c : {Case{60, 0.0}, Case{10, 0.0}, Case{1, 0.0}, Case{144, 0.0}, Case{1000, 0.0}, Case{30, 0.5},
                         Case{144, 0.9}}) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps, jitter " + std::to_string(c.jitter));
        SessionRun run;
        run.fps = c.fps;
        run.frameJitter = c.jitter;
        ASSERT_TRUE(run.Start(LevelFile("01"), "")) << run.error;
        double frames = 0.0;  // seconds of frame time handed to the game
        for (int i = 0; i < c.fps; ++i) {
            frames += run.session.NextFrameTime();
            run.session.RunFrame();
            if (engine::Time::FrameCount() > 0) {
                EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), static_cast<float>(STEP));
            }
        }
        // Game time keeps with the frames: at most a quarter step ahead, never a whole step behind.
        EXPECT_LE(engine::Time::Now(), frames + 0.25 * STEP + 1e-6);
        EXPECT_GT(engine::Time::Now(), frames - STEP);
        if (c.jitter == 0.0) {
            EXPECT_NEAR(engine::Time::Now(), 1.0, STEP / 2);
        }
    }
}

// A window's frames measured a little either side of 1/60 s run one step each, not now none
// and now two; a stall runs the steps it held up.
TEST(FrameSteps, MeasuredFramesNearTheStepRunOneStepEach) {
    SessionRun run;
    ASSERT_TRUE(run.Start(LevelFile("01"), "")) << run.error;
    for (int i = 0; i < 120; ++i) {
        const int before = engine::Time::FrameCount();
        run.session.RunFrameOf(i % 2 == 0 ? 0.0152 : 0.0181);
        EXPECT_EQ(engine::Time::FrameCount() - before, 1) << "frame " << i;
    }
    const int before = engine::Time::FrameCount();
    run.session.RunFrameOf(0.1);
    EXPECT_EQ(engine::Time::FrameCount() - before, 6);
}
