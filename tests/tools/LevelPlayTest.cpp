// Plays of the shipped levels through the real engine, as the level tools make them.

#include <gtest/gtest.h>

#include "app/tools/LevelPlay.h"
#include "app/tools/SceneLevels.h"
#include "app/tools/SwipePlans.h"
#include "platform/services/DebugLog.h"

using namespace cutpath;

namespace {

std::string Level(const std::string& n) { return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".json"; }

PlaySetup LevelSetup(const std::string& level, const std::string& input = "", double limit = 12.0) {
    PlaySetup s;
    s.run.level = Level(level);
    s.run.input = input.empty() ? "" : CUTPATH_SOURCE_DIR "/assets/levels/" + input;
    s.timeLimit = limit;
    return s;
}

struct PlayCase {
    const char* level;
    const char* input;
    PlayResult result;
    int cuts;
};

TEST(LevelPlay, PlaysToTheOutcomeOrTheLimit) {
    engine::Debug::ScopedCapture quiet;
    const PlayCase cases[] = {
        {"01", "01.solution.jsonl", PlayResult::WON, 1},
        {"01", "01.wrong.jsonl", PlayResult::LOST, 1},
        {"01", "", PlayResult::UNDECIDED, 0},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.input);
        PlayOutcome o;
        std::string error;
        ASSERT_TRUE(PlayLevel(LevelSetup(c.level, c.input), nullptr, o, error)) << error;
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.cuts, c.cuts);
        if (c.result == PlayResult::UNDECIDED) {
            EXPECT_NEAR(o.time, 12.0, 1e-6);
        } else {
            EXPECT_GT(o.time, 1.0);
            EXPECT_LT(o.time, 10.0);
        }
    }
    PlayOutcome o;
    std::string error;
    EXPECT_FALSE(PlayLevel(LevelSetup("nope"), nullptr, o, error));
    EXPECT_NE(error.find("nope.json"), std::string::npos) << error;
}

// Swipes chosen on the way (aimed at the blocks as they stand) and the script written from them
// play the same: a written sample replays to its outcome.
TEST(LevelPlay, ChosenSwipesReplayFromTheirScriptToTheSameOutcome) {
    engine::Debug::ScopedCapture quiet;
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomSwipes chooser(seed, 1);
        PlayOutcome chosen, replayed;
        std::string error;
        ASSERT_TRUE(PlayLevel(LevelSetup("05"), &chooser, chosen, error)) << error;
        ASSERT_EQ(chosen.swipes.size(), 1u);
        PlaySetup replay = LevelSetup("05");
        replay.inputText = ScriptText(chosen.swipes);
        ASSERT_TRUE(PlayLevel(replay, nullptr, replayed, error)) << error;
        EXPECT_EQ(replayed.result, chosen.result);
        EXPECT_EQ(replayed.cuts, chosen.cuts);
        EXPECT_DOUBLE_EQ(replayed.time, chosen.time);
        EXPECT_NE(chosen.result, PlayResult::UNDECIDED);
    }
}

TEST(LevelPlay, LooksAtTheLevelInItsFirstFrames) {
    engine::Debug::ScopedCapture quiet;
    LevelView view;
    std::string error;
    ASSERT_TRUE(LookAtLevelFile(LevelSetup("01"), view, error)) << error;
    EXPECT_EQ(view.budget, 1);
    ASSERT_EQ(view.blocks.size(), 1u);  // the hanging block, 2 x 1 at (0, 2.5)
    EXPECT_NEAR(view.blocks[0].min.x, -1.0, 0.05);
    EXPECT_NEAR(view.blocks[0].max.y, 3.0, 0.05);
    // The camera pulls back until the probes at x = +-3.65 (half a unit wide) come into view;
    // the level's goals fit that framing, so the camera stays across from x = 0.
    EXPECT_LT(view.screen.min.x, -3.1);
    EXPECT_GT(view.screen.max.x, 3.1);
    EXPECT_GT(view.screen.min.x, -3.6);
    EXPECT_LT(view.screen.max.x, 3.6);
    EXPECT_NEAR(view.screen.Center().x, 0.0, 1e-3);
}

TEST(SceneLevels, ListsTheMainScenesLevelsInPlayOrderWithTheirScripts) {
    engine::Debug::ScopedCapture quiet;
    SceneLevelLists lists;
    std::string error;
    ASSERT_TRUE(ListSceneLevels(RunOptions(), lists, error)) << error;
    const std::vector<SceneLevel>& levels = lists.levels;
    ASSERT_EQ(lists.full.size(), levels.size());  // every shipped level is in the full list
    EXPECT_EQ(lists.full[3], 3u);
    ASSERT_EQ(lists.pool.size(), levels.size() - 2);  // all but the two tutorials
    EXPECT_EQ(lists.pool[0], 2u);
    ASSERT_GE(levels.size(), 30u);
    for (size_t i = 0; i < levels.size(); ++i) {  // 01, 02, ... in play order; the pool the same without 01 and 02
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(levels[i].name, "levels/" + std::string(n.size() < 2 ? "0" : "") + n + ".json");
        EXPECT_EQ(lists.full[i], i);
        if (i >= 2) {
            EXPECT_EQ(lists.pool[i - 2], i);
        }
    }
    EXPECT_EQ(levels[0].name, "levels/01.json");
    EXPECT_TRUE(levels[0].tutorial);
    EXPECT_FALSE(levels[2].tutorial);
    EXPECT_EQ(levels[4].SolutionFile(), CUTPATH_SOURCE_DIR "/assets/levels/05.solution.jsonl");
    EXPECT_EQ(levels[4].WrongCutFile(), CUTPATH_SOURCE_DIR "/assets/levels/05.wrong.jsonl");
}

}  // namespace
