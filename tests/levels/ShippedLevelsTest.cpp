#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/cutting/TutorialViewer.h"
#include "levels/SessionRun.h"
#include "platform/time/Time.h"

using namespace levelstest;
namespace fs = std::filesystem;

namespace {
std::vector<std::string> ShippedLevels() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(CUTPATH_SOURCE_DIR "/assets/levels")) {
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}
std::string LevelFile(const std::string& n) { return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".json"; }
std::string SolutionFile(const std::string& n) { return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".solution.jsonl"; }
std::string WrongCutFile(const std::string& n) { return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".wrong.jsonl"; }

// Levels whose one cuttable block only sets the hero going: every cut of it wins, so no wrong cut
// can lose them and none ships.
const std::set<std::string> WITHOUT_A_LOSING_CUT = {"03", "04", "06", "07"};

// Solutions are written in world units, so they must win on small, common and large phone screens
// (and on other shapes of screen).
const std::pair<int, int> SCREENS[] = {{720, 1280}, {1080, 1920}, {1440, 2560}, {1080, 2400}, {1536, 2048}};
}  // namespace

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, ItsSolutionWinsItAtEveryScreenSize) {
    ASSERT_TRUE(fs::exists(SolutionFile(GetParam()))) << "every level ships with a scripted solution";
    for (const auto& screen : SCREENS) {
        SCOPED_TRACE(std::to_string(screen.first) + "x" + std::to_string(screen.second));
        SessionRun run;
        ASSERT_TRUE(run.Start(LevelFile(GetParam()), SolutionFile(GetParam()), "", screen)) << run.error;
        run.RunUntil(20.0, "completed");
        EXPECT_EQ(run.Count("completed"), 1) << "events: " << ::testing::PrintToString(run.events);
        EXPECT_EQ(run.Count("not_passed"), 0);
    }
}

TEST_P(ShippedLevel, ItsWrongCutLosesIt) {
    if (WITHOUT_A_LOSING_CUT.count(GetParam())) {
        EXPECT_FALSE(fs::exists(WrongCutFile(GetParam()))) << "a wrong cut now ships: take the level off the list";
        return;
    }
    ASSERT_TRUE(fs::exists(WrongCutFile(GetParam()))) << "every level ships with a wrong cut that loses it";
    SessionRun run;
    ASSERT_TRUE(run.Start(LevelFile(GetParam()), WrongCutFile(GetParam()))) << run.error;
    run.RunUntil(20.0, "not_passed");
    EXPECT_EQ(run.Count("not_passed"), 1) << "events: " << ::testing::PrintToString(run.events);
    EXPECT_EQ(run.Count("completed"), 0);
}

TEST_P(ShippedLevel, WithoutInputItIsNotWon) {
    SessionRun run;
    ASSERT_TRUE(run.Start(LevelFile(GetParam()), ""));
    run.RunUntil(20.0, "completed");
    EXPECT_EQ(run.Count("completed"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return "Level" + i.param; });

TEST(ShippedLevels, TheMainSceneListsEveryLevelAndTheTutorialsShowTheHandUntilTheHeroWalks) {
    const std::vector<std::string> levels = ShippedLevels();
    EXPECT_GE(levels.size(), 8u);
    std::ifstream in(CUTPATH_SOURCE_DIR "/assets/scenes/main.json");
    const std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& l : levels) EXPECT_NE(scene.find("@levels/" + l + ".json"), std::string::npos) << l;

    SessionRun run;
    ASSERT_TRUE(run.Start(LevelFile("01"), SolutionFile("01")));
    run.RunUntil(0.3);
    EXPECT_NE(run.session.GetScene().FindObjectOfType<TutorialViewer>(), nullptr);
    run.RunUntil(5.0);  // the cut's pieces reached the pit's check trigger: he walks, the hand is gone
    EXPECT_EQ(run.session.GetScene().FindObjectOfType<TutorialViewer>(), nullptr);
}

// The hand's stroke, in the demonstrator's 4 s loop: begun 1.0 s after the start, ended 1.5 s later.
TEST(ShippedLevels, TheTutorialHandDrawsTheCutEveryFourSeconds) {
    SessionRun run;
    ASSERT_TRUE(run.Start(LevelFile("01"), ""));
    const double started = engine::Time::Now();  // the demonstrator started in the first frame
    struct Check {
        double at;
        bool drawing;
    };
    for (const Check& c : {Check{0.9, false}, Check{1.1, true}, Check{2.4, true}, Check{2.6, false}, Check{4.9, false},
                           Check{5.1, true}, Check{9.1, true}, Check{10.4, true}, Check{10.6, false}}) {
        run.RunUntil(started + c.at);
        TutorialViewer* viewer = run.session.GetScene().FindObjectOfType<TutorialViewer>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->Drawing(), c.drawing) << "at " << c.at;
    }
}
