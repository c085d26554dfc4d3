// The scale benchmark: each generated stress level (bench/game/stress_levels.py; the build writes them
// into its own folder) played headless as `cutpath run` plays it, through GameSession, with its swipes.
// Per level it prints the CPU time of the level's load and its first frame, of the frames a swipe cut
// in (the cut frames) and of the other frames (p50 / p99), heap allocations per frame, and the pieces
// left at the end. Every heap allocation of the process is counted (HeapCounter); times are this
// thread's CPU time, so a shared machine slows the figures less than wall time would.
//
//   cmake --build build-rel --target frame_times && build-rel/bench/game/frame_times [--dir DIR]
//       [--after S] [LEVEL...]
//
// LEVEL: a level's name in DIR (blocks-50, tris-100k, ...); all of them, in scale order, when none is
// given. Each runs until S seconds (default 5) after its last swipe. Columns:
//   load      ms   GameSession::LoadScene (the main scene and the level file)
//   first     ms   the first frame (the level laid out: every collider built)
//   cuts           frames in which the cutter made a cut
//   cut p50/max ms those frames
//   cut allocs     heap allocations per cut frame
//   p50 / p99 us   every other frame
//   settled   us   p50 of the last second (the pile at rest, or not)
//   allocs/frame   heap allocations per other frame
//   pieces         cuttable objects at the end (the whole blocks and their pieces)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HeapCounter.h"
#include "app/GameSession.h"
#include "game/cutting/Cutter.h"
#include "game/cutting/SlicedObject.h"
#include "platform/services/DebugLog.h"
#include "platform/time/Time.h"

#ifndef CUTPATH_STRESS_LEVELS_DIR
#define CUTPATH_STRESS_LEVELS_DIR "stress-levels"
#endif

namespace {

namespace fs = std::filesystem;

// The levels in the order of their scale steps.
const char* const LEVELS[] = {
    "blocks-1",       "blocks-1-away", "blocks-10",       "blocks-10-away", "blocks-50",
    "blocks-50-away", "blocks-200",    "blocks-200-away", "pieces-16",      "pieces-64",
    "pieces-256",     "tris-1k",       "tris-10k",        "tris-100k",      "tris-1M",
};

// CPU seconds of this thread (the game runs on it alone).
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The time of the script's last line ("t": seconds), 0 when there is none.
double LastSwipeTime(const std::string& script) {
    std::ifstream in(script);
    double last = 0.0;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("\"t\":");
        if (at != std::string::npos) last = std::max(last, std::atof(line.c_str() + at + 4));
    }
    return last;
}

// The q-th quantile (0..1) of `v`, sorted in place.
double Quantile(std::vector<double>& v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

struct Frame {
    double seconds = 0.0;
    uint64_t allocations = 0;
    bool cut = false;
    double gameTime = 0.0;  // at the frame's end
};

bool Play(const std::string& dir, const std::string& name, double after) {
    const std::string level = dir + "/" + name + ".json", script = dir + "/" + name + ".solution.jsonl";
    if (!fs::exists(level) || !fs::exists(script)) {
        std::fprintf(stderr, "frame_times: no %s (or its script); build the frame_times target to write them\n",
                     level.c_str());
        return false;
    }
    const double end = LastSwipeTime(script) + after;
    std::vector<Frame> frames;
    frames.reserve(static_cast<size_t>(end * 60.0) + 16);
    double loadSeconds = 0.0;
    size_t pieces = 0;
    bool ok = true;
    {
        engine::Debug::ScopedCapture quiet;  // the analytics lines stay out of the table
        cutpath::GameSession game;
        cutpath::RunOptions o;  // a --level run keeps its data in a temporary folder of its own
        o.level = level;
        o.input = script;
        o.seed = 12345;
        std::string error;
        const double start = ThreadSeconds();
        if (!game.Open(o, error) || !game.LoadScene(error)) {
            std::fprintf(stderr, "frame_times: %s\n", error.c_str());
            ok = false;
        } else {
            loadSeconds = ThreadSeconds() - start;
            Cutter* cutter = nullptr;
            while (engine::Time::Now() + 1e-9 < end) {
                const int32_t cutsBefore = cutter ? cutter->AvailableNumberOfCuts : 0;
                const uint64_t allocations = engine::bench::HeapAllocations();
                const double t0 = ThreadSeconds();
                game.RunFrame();
                Frame f;
                f.seconds = ThreadSeconds() - t0;
                f.allocations = engine::bench::HeapAllocations() - allocations;
                f.cut = cutter && cutter->AvailableNumberOfCuts < cutsBefore;
                f.gameTime = engine::Time::Now();
                frames.push_back(f);
                // Found once, after the level is laid out (outside the timed part).
                if (!cutter) cutter = game.GetScene().FindObjectOfType<Cutter>();
            }
            pieces = game.GetScene().FindObjectsOfType<SlicedObject>().size();
            game.Close();
        }
    }
    if (!ok || frames.empty()) return false;

    std::vector<double> cut, rest, settled;
    uint64_t cutAllocations = 0, restAllocations = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (f.cut) {
            cut.push_back(f.seconds);
            cutAllocations += f.allocations;
            continue;
        }
        rest.push_back(f.seconds);
        restAllocations += f.allocations;
        if (f.gameTime > end - 1.0) settled.push_back(f.seconds);
    }
    const size_t cuts = cut.size();
    const double cutMax = cut.empty() ? 0.0 : *std::max_element(cut.begin(), cut.end());
    std::printf("%-16s %8.2f %8.2f %5zu %8.2f %8.2f %10.0f %8.1f %8.1f %8.1f %12.1f %7zu\n", name.c_str(),
                loadSeconds * 1e3, frames[0].seconds * 1e3, cuts, Quantile(cut, 0.5) * 1e3, cutMax * 1e3,
                cuts ? static_cast<double>(cutAllocations) / static_cast<double>(cuts) : 0.0, Quantile(rest, 0.5) * 1e6,
                Quantile(rest, 0.99) * 1e6, Quantile(settled, 0.5) * 1e6,
                rest.empty() ? 0.0 : static_cast<double>(restAllocations) / static_cast<double>(rest.size()), pieces);
    std::fflush(stdout);
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: frame_times [--dir DIR] [--after SECONDS] [LEVEL...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = CUTPATH_STRESS_LEVELS_DIR;
    double after = 5.0;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--dir") == 0 && hasValue) {
            dir = argv[++i];
        } else if (std::strcmp(argv[i], "--after") == 0 && hasValue) {
            char* endOfNumber = nullptr;
            after = std::strtod(argv[++i], &endOfNumber);
            if (*endOfNumber != '\0' || !(after >= 0.0)) return Usage();
        } else if (argv[i][0] == '-') {
            return Usage();
        } else {
            names.emplace_back(argv[i]);
        }
    }
    if (names.empty()) names.assign(std::begin(LEVELS), std::end(LEVELS));
    std::printf("%-16s %8s %8s %5s %8s %8s %10s %8s %8s %8s %12s %7s\n", "level", "load ms", "first ms", "cuts",
                "cut p50", "cut max", "cut allocs", "p50 us", "p99 us", "settled", "allocs/frame", "pieces");
    bool ok = true;
    for (const std::string& name : names) ok = Play(dir, name, after) && ok;
    return ok ? 0 : 1;
}
