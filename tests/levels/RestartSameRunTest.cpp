#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/flow/LevelManager.h"
#include "levels/SessionRun.h"
#include "support/ShippedLevels.h"
#include "platform/storage/StoredSettings.h"
#include "platform/time/Time.h"
#include "support/SceneHash.h"

using namespace levelstest;
using engine::testing::ShippedLevels;
using engine::testing::SolutionFile;

// A level plays the same however it was reached: its solution, played from the level's first
// frame, gives the same per-frame hash of the level's copy (every pose, particle and animator
// parameter in it) from a fresh start, after the game screen's restart button, and after the
// completion screen's NEXT from the level before, with one seed. The screens around the copy
// are left out: they show what came before (a pressed button, the panel of the last win).

namespace {

constexpr double FRAME = 1.0 / 60.0;      // the headless frame time
constexpr double RESTART_TAP_AT = 0.25;   // s: the restart lands off the 0.02 s physics grid
constexpr double NEXT_TAP_AFTER = 2.25;   // s after the win before the level: the panel is up
constexpr double WIN_LIMIT = 20.0;        // s of play after the load within which a solution wins
constexpr double AFTER_THE_WIN = 1.0;     // s of the celebration compared as well

std::string LevelName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", index + 1);
    return name;
}

// The script with every "t" moved `seconds` later (the shipped scripts give each line's time first).
std::string ShiftedScript(const std::string& file, double seconds) {
    std::ifstream in(file);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        const size_t key = line.find("\"t\": ");
        if (line.empty() || line[0] == '#' || key == std::string::npos) continue;
        const size_t from = key + 5, to = line.find(',', from);
        char time[32];
        std::snprintf(time, sizeof time, "%.9f", std::stod(line.substr(from, to - from)) + seconds);
        out << line.substr(0, from) << time << line.substr(to) << "\n";
    }
    return out.str();
}
std::string Tap(double at, int x, int y) {
    char line[96];
    std::snprintf(line, sizeof line, "{\"t\": %.9f, \"type\": \"tap\", \"x\": %d, \"y\": %d}\n", at, x, y);
    return line;
}

enum class Reached { Fresh, Restart, NextFromTheLevelBefore };

struct Play {
    std::vector<uint64_t> hashes;  // one per frame from the level's load
    std::vector<std::string> events;
};

// Plays level `index` of the main scene's list, reached as `how`, and hashes its copy each frame
// from the frame it loaded in: `frames` frames, or (0) until AFTER_THE_WIN after its win.
Play PlayLevel(int index, Reached how, size_t frames) {
    SessionRun run;
    run.seed = 7;
    const int stored = how == Reached::NextFromTheLevelBefore ? index - 1 : index;
    {
        engine::StoredSettings store;
        EXPECT_TRUE(store.Open(run.dir.Path()));
        store.SetInt("CurrentLevelNumber", stored);
    }
    // The game screen's restart button (top left) and the completion screen's NEXT (bottom centre).
    const std::string first = how == Reached::Restart ? Tap(RESTART_TAP_AT, 110, 1800)
                              : how == Reached::Fresh ? ShiftedScript(SolutionFile(LevelName(index)), 0.0)
                                                      : ShiftedScript(SolutionFile(LevelName(index - 1)), 0.0);
    EXPECT_TRUE(run.Start("", "", first)) << run.error;
    LevelManager* manager = run.session.GetScene().FindObjectOfType<LevelManager>();
    const std::string loaded = "loaded " + std::to_string(index);
    const int loadsBefore = how == Reached::Restart ? 1 : 0;
    bool playing = false, tapped = false;
    double stopAt = 0.0;
    Play play;
    while (engine::Time::Now() < 60.0) {
        run.session.RunFrame();
        if (how == Reached::NextFromTheLevelBefore && !tapped && run.Count("completed") == 1) {
            std::string error;
            EXPECT_TRUE(run.session.UseInputText(Tap(engine::Time::Now() + NEXT_TAP_AFTER, 540, 260), "next", error))
                << error;
            tapped = true;
        }
        if (!playing && run.Count(loaded) == loadsBefore + 1) {
            // The solution's times count from the level's first frame, as in a fresh start (frame 1).
            const double shift = (engine::Time::FrameCount() - 1) * FRAME;
            std::string error;
            if (how != Reached::Fresh) {
                EXPECT_TRUE(run.session.UseInputText(ShiftedScript(SolutionFile(LevelName(index)), shift), "solution",
                                                     error))
                    << error;
            }
            playing = true;
            stopAt = engine::Time::Now() + WIN_LIMIT;
        }
        if (!playing) continue;
        uint64_t hash = engine::testing::SCENE_HASH_START;
        engine::testing::MixTree(hash, *manager->CurrentLevel()->GetTransform());
        play.hashes.push_back(hash);
        if (frames ? play.hashes.size() == frames : engine::Time::Now() >= stopAt) break;
        if (!frames && run.events.back() == "completed" && stopAt > engine::Time::Now() + AFTER_THE_WIN)
            stopAt = engine::Time::Now() + AFTER_THE_WIN;
    }
    play.events = run.events;
    return play;
}

// The first frame at which two plays differ, or -1.
long FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) return static_cast<long>(i);
    }
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

}  // namespace

class LevelReached : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelReached, AfterARestartOrTheLevelBeforeItPlaysAsFromAFreshStart) {
    const int index = std::stoi(GetParam()) - 1;
    const Play fresh = PlayLevel(index, Reached::Fresh, 0);
    ASSERT_EQ(fresh.events.back(), "completed") << ::testing::PrintToString(fresh.events);
    std::vector<Reached> ways = {Reached::Restart};
    if (index > 0) ways.push_back(Reached::NextFromTheLevelBefore);
    for (const Reached how : ways) {
        SCOPED_TRACE(how == Reached::Restart ? "after a restart" : "after NEXT from the level before");
        const Play again = PlayLevel(index, how, fresh.hashes.size());
        EXPECT_EQ(FirstDifference(fresh.hashes, again.hashes), -1) << "first frame that differs (from the load)";
        EXPECT_EQ(again.events.back(), "completed") << ::testing::PrintToString(again.events);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReached, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return "Level" + i.param; });
