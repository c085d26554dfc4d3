#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/cutting/TutorialViewer.h"
#include "levels/SessionRun.h"
#include "platform/time/Time.h"
#include "support/SceneHash.h"
#include "support/ShippedLevels.h"

using namespace levelstest;
namespace fs = std::filesystem;

namespace {
using engine::testing::LevelFile;
using engine::testing::ShippedLevels;
using engine::testing::SolutionFile;
using engine::testing::WrongCutFile;

// Solutions are written in world units, so they must win on small, common and large phone screens
// (and on other shapes of screen).
const std::pair<int, int> SCREENS[] = {{720, 1280}, {1080, 1920}, {1440, 2560}, {1080, 2400}, {1536, 2048}};

// One hash per frame of the level's solution played in the main scene with this seed,
// until two seconds after the win (the celebration and the finish pose under way).
std::vector<uint64_t> FrameHashes(const std::string& level, uint64_t seed) {
    SessionRun run;
    run.seed = seed;
    EXPECT_TRUE(run.Start(LevelFile(level), SolutionFile(level))) << run.error;
    std::vector<uint64_t> hashes;
    double until = 20.0;
    while (engine::Time::Now() + 1e-9 < until) {
        run.session.RunFrame();
        if (run.Count("completed") == 1 && until == 20.0) until = engine::Time::Now() + 2.0;
        hashes.push_back(engine::testing::SceneHash(run.session.GetScene()));
    }
    return hashes;
}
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

// Every object's pose (and every particle's place) frame for frame: the same with one
// seed, run after run.
TEST_P(ShippedLevel, ItsSolutionPlaysTheSameFrameForFrameWithOneSeed) {
    const std::vector<uint64_t> first = FrameHashes(GetParam(), 12345);
    const std::vector<uint64_t> second = FrameHashes(GetParam(), 12345);
    ASSERT_EQ(first.size(), second.size());
    for (size_t frame = 0; frame < first.size(); ++frame) ASSERT_EQ(first[frame], second[frame]) << "frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return "Level" + i.param; });

TEST(ShippedLevels, TheMainSceneListsEveryLevelAndTheTutorialsShowTheHandUntilTheHeroWalks) {
    const std::vector<std::string> levels = ShippedLevels();
    EXPECT_GE(levels.size(), 30u);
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

// Each stroke of the hand begins at the start point: Begin moves the line's start marker
// back there, wherever it was put in between.
TEST(ShippedLevels, EachTutorialStrokeBeginsAtTheStartPoint) {
    SessionRun run;
    ASSERT_TRUE(run.Start(LevelFile("01"), ""));
    run.session.RunFrame();  // the level loads
    TutorialViewer* viewer = run.session.GetScene().FindObjectOfType<TutorialViewer>();
    ASSERT_NE(viewer, nullptr);
    auto marker = [&] { return viewer->GetTransform()->FindPath("Line/First")->Position(); };
    while (!viewer->Drawing() && engine::Time::Now() < 3.0) run.session.RunFrame();
    ASSERT_TRUE(viewer->Drawing());
    const engine::Vector3 start = marker();
    while (viewer->Drawing()) run.session.RunFrame();
    viewer->SetFirstPointPosition(start + engine::Vector3(300, -200, 0));
    while (!viewer->Drawing() && engine::Time::Now() < 8.0) run.session.RunFrame();
    ASSERT_TRUE(viewer->Drawing());
    EXPECT_LT(engine::Vector3::Distance(marker(), start), 1e-3f);
}

// Routes the levels do not mean, closed by their hero jumping up a step only from the ground
// (stepUpFromGroundOnly): on the way down from a hop he used to begin a full jump in the air.
//   11: the post cut level at 1.7, as tall as he is and higher than the highest step he gets up:
//       he leapt over the stump after the pond hop; now he is stuck against it.
//   30: two cuts of its three (`cutpath solve --seed 1` found them), the trolley's block left
//       whole: a jump begun in the air took him over the second spikes; now the level is lost.
TEST(ShippedLevels, JumpsBegunInTheAirNoLongerTakeUnintendedRoutes) {
    struct Case {
        const char* level;
        const char* script;
    };
    const Case cases[] = {
        {"11", R"({"t": 0.5, "type": "swipe", "space": "world", "from": [0.7, 1.7], "to": [2.2, 1.7], "duration": 0.3})"},
        {"30", R"({"t": 0.3, "type": "swipe", "space": "world", "from": [-0.15, 2.9], "to": [-0.15, 0.7], "duration": 0.2}
{"t": 1.5, "type": "swipe", "space": "world", "from": [-1.475, 3.5], "to": [-1.475, 1.4], "duration": 0.2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level);
        SessionRun run;
        ASSERT_TRUE(run.Start(LevelFile(c.level), "", std::string(c.script) + "\n")) << run.error;
        run.RunUntil(12.0, "not_passed");
        EXPECT_EQ(run.Count("not_passed"), 1) << ::testing::PrintToString(run.events);
        EXPECT_EQ(run.Count("completed"), 0);
    }
}
