#include <gtest/gtest.h>

#include "levels/SessionRun.h"
#include "platform/time/Time.h"

using namespace levelstest;

// The first level played through the main scene with scripted pointer input: the
// swipe wins it, a tap on the completion screen's button loads the next level, and
// a tap on the game screen's restart button rebuilds it, counting one more failure.
TEST(MainFlow, WinNextAndRestartThroughThePointer) {
    SessionRun run;
    ASSERT_TRUE(run.Start("", "", R"(# level 1: cut the hanging block
{"t": 0.5, "type": "swipe", "space": "world", "from": [0, 3.6], "to": [0, 1.4], "duration": 0.3}
# the completion screen's NEXT button (bottom centre, 260 up)
{"t": 7.5, "type": "tap", "x": 540, "y": 260}
# the game screen's restart button (top left)
{"t": 9.0, "type": "tap", "x": 110, "y": 1800}
)")) << run.error;
    run.RunUntil(10.0);
    EXPECT_EQ(run.events, (std::vector<std::string>{"loaded 0", "completed", "loaded 1", "loaded 1"}));
    EXPECT_EQ(run.DebugLines("Analytics - LevelFailed:"), 1u);  // the restart counts as a failure
    EXPECT_EQ(run.DebugLines("Analytics - LevelWin:"), 1u);
}
