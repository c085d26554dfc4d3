#include <gtest/gtest.h>

#include <set>

#include "levels/SessionRun.h"
#include "platform/storage/StoredSettings.h"
#include "platform/time/Time.h"

using namespace levelstest;

// The first level played through the main scene with scripted pointer input: the
// swipe wins it, a tap on the completion screen's button loads the next level, and
// a tap on the game screen's restart button rebuilds it, counting one more failure.
TEST(MainFlow, WinNextAndRestartThroughThePointer) {
    SessionRun run;
    ASSERT_TRUE(run.Start("", "", R"(# level 1: cut the hanging block
{"t": 0.5, "type": "swipe", "from": [540, 1043], "to": [540, 877], "duration": 0.3}
# the completion screen's NEXT button (canvas centre, 170 below)
{"t": 7.5, "type": "tap", "x": 540, "y": 790}
# the game screen's restart button (top left)
{"t": 9.0, "type": "tap", "x": 110, "y": 1800}
)")) << run.error;
    run.RunUntil(10.0);
    EXPECT_EQ(run.events, (std::vector<std::string>{"loaded 0", "completed", "loaded 1", "loaded 1"}));
    EXPECT_EQ(run.DebugLines("Analytics - LevelFailed:"), 1u);  // the restart counts as a failure
    EXPECT_EQ(run.DebugLines("Analytics - LevelWin:"), 1u);
}

// In random replay the next level is drawn from the run's generator: one seed always
// draws the same, different seeds draw different levels (no built-in order).
TEST(MainFlow, TheReplayDrawFollowsTheRunSeed) {
    auto drawAfterAWin = [](uint64_t seed) {
        SessionRun run;
        run.seed = seed;
        {
            engine::StoredSettings store;  // random replay, at the pool's first level (03)
            EXPECT_TRUE(store.Open(run.dir.Path()));
            store.SetInt("AllLevelsCompleted", 1);
            store.SetInt("CurrentLevelNumber", 0);
        }
        EXPECT_TRUE(run.Start("", CUTPATH_SOURCE_DIR "/assets/levels/03.solution.jsonl")) << run.error;
        run.RunUntil(20.0, "completed");
        EXPECT_EQ(run.Count("completed"), 1);
        return engine::StoredSettings::Global().GetInt("CurrentLevelNumber", -1);
    };
    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        const int next = drawAfterAWin(seed);
        EXPECT_EQ(drawAfterAWin(seed), next) << "seed " << seed;
        drawn.insert(next);
    }
    EXPECT_GE(drawn.size(), 3u);
}
