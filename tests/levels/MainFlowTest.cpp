#include <gtest/gtest.h>

#include <set>

#include "app/windowed/GameKeys.h"
#include "game/ui/SceneUI.h"
#include "levels/SessionRun.h"
#include "support/ShippedLevels.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/storage/StoredSettings.h"
#include "platform/time/Time.h"

using namespace levelstest;
using engine::testing::LevelFile;
using engine::testing::SolutionFile;

namespace {
}  // namespace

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
        EXPECT_TRUE(run.Start("", SolutionFile("03"))) << run.error;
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

// Restart a frame before the hero reaches the finish, by the R key (a click of the
// restart button in the next frame's UI step) or by the button clicked between frames:
// the rebuilt level has nothing of the old one in its physics, so the old hero walking
// on into the finish does not win the new copy, which no cut has opened; and with the
// key its first step meets exactly the colliders of a first load.
TEST(MainFlow, ARestartWhileTheHeroWalksRebuildsTheLevelWithNothingOfTheOld) {
    int winFrame = 0;
    {
        SessionRun run;
        ASSERT_TRUE(run.Start(LevelFile("01"), SolutionFile("01"))) << run.error;
        run.RunUntil(20.0, "completed");
        ASSERT_EQ(run.Count("completed"), 1);
        winFrame = engine::Time::FrameCount();
    }
    struct Case {
        const char* name;
        bool byKey;
        int framesBefore;  // frames run before the press: the restart lands in the frame before the win
    };
    for (const Case c :
         {Case{"the R key", true, winFrame - 2}, Case{"the button between frames", false, winFrame - 1}}) {
        SCOPED_TRACE(c.name);
        SessionRun run;
        ASSERT_TRUE(run.Start(LevelFile("01"), SolutionFile("01"))) << run.error;
        engine::Scene& scene = run.session.GetScene();
        cutpath::RestartKey key(scene);
        run.session.RunFrame();
        const int collidersOfALoad = scene.FindExtension<engine::PhysicsScene>()->World().ColliderCount();
        while (engine::Time::FrameCount() < c.framesBefore) run.session.RunFrame();
        ASSERT_TRUE(scene.FindObjectOfType<Character>()->IsMoved());
        if (c.byKey) {
            key.Press();
            run.session.RunFrame();  // the click, in the UI step; the old level goes at the frame's end
        } else {
            scene.FindObjectOfType<SceneUI>()->GameScreen()->RestartButton()->OnPointerClick();
        }
        run.session.RunFrame();  // the new copy's first frame
        EXPECT_EQ(run.Count("loaded 0"), 2);
        if (c.byKey) {
            EXPECT_EQ(scene.FindExtension<engine::PhysicsScene>()->World().ColliderCount(), collidersOfALoad);
        }
        run.RunUntil(20.0, "completed");
        EXPECT_EQ(run.Count("completed"), 0) << ::testing::PrintToString(run.events);
    }
}
