#pragma once
// Test helper: runs the game as the executable does (GameSession: main scene,
// stored settings in a fresh folder, scripted pointer) and records the
// level manager's events.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "game/flow/LevelManager.h"
#include "platform/services/DebugLog.h"
#include "platform/time/Time.h"

#include <fstream>
#include "support/TempDir.h"

namespace levelstest {

struct SessionRun {
    engine::testing::TempDir dir;
    engine::Debug::ScopedCapture quiet;  // keeps the analytics lines out of the test output
    cutpath::GameSession session;
    std::vector<std::string> events;  // "loaded N", "completed N", "not_passed N", "cut N"
    std::string error;
    std::optional<uint64_t> seed = 1;  // of the run's generator (none: from the clock, as the game does)
    std::optional<int> fps;            // --fps (none: the game's own rate)
    double frameJitter = 0.0;          // --frame-jitter

    // Opens and loads; `level` and `input` as for `cutpath run` (empty: none).
    bool Start(const std::string& level, const std::string& input, const std::string& inputText = "",
               std::pair<int, int> screen = {1080, 1920}) {
        cutpath::RunOptions o;
        o.screenWidth = screen.first;
        o.screenHeight = screen.second;
        o.dataDir = dir.Path();
        o.level = level;
        o.seed = seed;
        o.fps = fps;
        o.frameJitter = frameJitter;
        if (!inputText.empty()) {
            o.input = dir / "input.jsonl";
            std::ofstream(o.input) << inputText;
        } else {
            o.input = input;
        }
        if (!session.Open(o, error) || !session.LoadScene(error)) return false;
        LevelManager* lm = session.GetScene().FindObjectOfType<LevelManager>();
        lm->OnLevelLoaded.Subscribe(
            [this, lm] { events.push_back("loaded " + std::to_string(lm->CurrentLevelNumber())); });
        lm->OnLevelCompleted.Subscribe([this] { events.push_back("completed"); });
        lm->OnLevelNotPassed.Subscribe([this] { events.push_back("not_passed"); });
        return true;
    }
    // Runs frames until game time `seconds`, or until `stopAt` is the last event.
    void RunUntil(double seconds, const std::string& stopAt = "") {
        while (engine::Time::Now() + 1e-9 < seconds) {
            session.RunFrame();
            if (!stopAt.empty() && !events.empty() && events.back() == stopAt) return;
        }
    }
    int Count(const std::string& e) const {
        int n = 0;
        for (const std::string& x : events) n += x == e ? 1 : 0;
        return n;
    }
    size_t DebugLines(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& l : quiet.Lines()) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

}  // namespace levelstest
