// Every shipped level played headless as `cutpath run` plays it (its solution, its wrong cut if it has
// one, and no input), printing one hash per frame of every object's world pose, particle and animator
// parameter, and the game's event lines. An optimisation must leave this output unchanged: run it before
// and after, and compare.
//
//   build-rel/bench/game/frame_trace [--seconds S] [--seed N] > trace.txt
//
// Lines: "<level> <script> <frame> <hash>" and "<level> <script> event <json>".

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "platform/services/DebugLog.h"
#include "platform/time/Time.h"
#include "tests/support/SceneHash.h"

namespace {

namespace fs = std::filesystem;

// Plays one level with one script (or none) and prints its frames and events.
bool Trace(const std::string& levels, const std::string& level, const std::string& script, double seconds,
           uint64_t seed) {
    char path[] = "/tmp/cutpath-trace-XXXXXX";
    const std::string dir = mkdtemp(path);
    bool ok = true;
    {
        engine::Debug::ScopedCapture quiet;
        cutpath::GameSession game;
        cutpath::RunOptions o;
        o.dataDir = dir;
        o.level = levels + level + ".json";
        if (script != "none") o.input = levels + level + "." + script + ".jsonl";
        o.seed = seed;
        std::string error;
        std::ostringstream events;
        if (!game.Open(o, error) || !game.LoadScene(error)) {
            std::fprintf(stderr, "frame_trace: %s\n", error.c_str());
            ok = false;
        } else {
            game.ReportEvents(events);
            for (int frame = 1; engine::Time::Now() + 1e-9 < seconds; ++frame) {
                game.RunFrame();
                const uint64_t hash = engine::testing::SceneHash(game.GetScene(), {.activeInHierarchy = true});
                std::printf("%s %s %d %016llx\n", level.c_str(), script.c_str(), frame,
                            static_cast<unsigned long long>(hash));
            }
            game.Close();
            std::istringstream lines(events.str());
            for (std::string line; std::getline(lines, line);) {
                std::printf("%s %s event %s\n", level.c_str(), script.c_str(), line.c_str());
            }
        }
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30.0;
    uint64_t seed = 12345;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: frame_trace [--seconds S] [--seed N]\n");
            return 2;
        }
    }
    const std::string levels = cutpath::GameSession::FindAssetDir("") + "/levels/";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(levels)) {
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    bool ok = true;
    for (const std::string& level : names) {
        for (const char* script : {"solution", "wrong", "none"}) {
            if (std::strcmp(script, "none") != 0 && !fs::exists(levels + level + "." + script + ".jsonl")) continue;
            ok = Trace(levels, level, script, seconds, seed) && ok;
        }
    }
    return ok ? 0 : 1;
}
