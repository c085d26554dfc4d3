// The game headless, as `cutpath run` plays it, on a shipped level with its scripted solution: heap
// allocations and time per steady frame, allocations per cut, and how much faster than real time a whole
// run goes. Every heap allocation of the process is counted (malloc and its relatives are replaced in this
// binary, so Bullet's and the C library's count too). Times are the process's CPU time (the machine may
// be shared; on an idle one the wall time is the same).
//
//   cmake --build build-rel --target game_bench && build-rel/bench/game/game_bench
//
// BM_SteadyFrames/N: level 07 played from frame N for the benchmark's iterations, one frame each.
//   /60/iterations:53: after the cut: the pieces settling, the hero's turn and his walk up to the finish's
//     door (frames 60 .. 112; he enters it at 113 and the level is won at 170).
//   /420/iterations:300: the completion screen idle, pieces at rest (frames 420 .. 719).
//   Goal for both: allocsPerFrame 0. realTimeFactor: game time over CPU time, frames alone.
//   /60/iterations:660: the whole run after the cut has settled (frames 60 .. 719), for the record: the
//     frames where something starts allocate in it (the win's analytics lines and save, the completion
//     screen's sequence, Bullet's broadphase taking the pieces into its tree of resting boxes).
//   (Frames where something starts still allocate: the cut, the win, a screen opening.)
// BM_Cut: level 07, the frame the solution's swipe is released in (the block is split into its pieces) and
//   the two after it (the pieces start, then get their push): allocsPerCut, only what the pieces own.
// BM_Run60s: the largest shipped level (the most scene objects once loaded; its name is the label), its
//   session, scene and level loaded, then 60 s of game time: realTimeFactor with the loading (goal 1000),
//   framesRealTimeFactor for the frames alone (goal 2000). The process's own start-up (loading its
//   libraries) is not in it: `perf stat` on `cutpath run` gives that whole figure (README).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeapCounter.h"
#include "app/GameSession.h"
#include "platform/services/DebugLog.h"
#include "platform/time/Time.h"

namespace {

namespace fs = std::filesystem;

constexpr int CUT_FRAME = 48;  // the frame 07's solution releases its swipe in (its cut_made event)

// CPU seconds this process has used.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string LevelsDir() { return cutpath::GameSession::FindAssetDir("") + "/levels/"; }

struct Session {
    std::string dir;
    engine::Debug::ScopedCapture quiet;  // the analytics lines stay out of the output
    cutpath::GameSession game;

    explicit Session(const std::string& level = "07") {
        char path[] = "/tmp/cutpath-bench-XXXXXX";
        dir = mkdtemp(path);
        cutpath::RunOptions o;
        o.dataDir = dir;
        o.level = LevelsDir() + level + ".json";
        o.input = LevelsDir() + level + ".solution.jsonl";
        std::string error;
        if (!game.Open(o, error) || !game.LoadScene(error)) {
            std::fprintf(stderr, "game_bench: %s\n", error.c_str());
            std::exit(1);
        }
    }
    ~Session() {
        game.Close();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) game.RunFrame();
    }
};

// The shipped level with the most scene objects once loaded (levels are laid out anew from time to time).
const std::string& LargestLevel() {
    static const std::string largest = [] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(LevelsDir())) {
            if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
        }
        std::sort(names.begin(), names.end());
        std::string best;
        size_t most = 0;
        for (const std::string& name : names) {
            Session session(name);
            session.RunFrames(1);
            const size_t count = session.game.GetScene().ObjectCount();
            if (count > most) best = name, most = count;
        }
        return best;
    }();
    return largest;
}

void BM_SteadyFrames(benchmark::State& state) {
    Session session;
    session.RunFrames(static_cast<int>(state.range(0)) - 1);
    const uint64_t before = engine::bench::HeapAllocations();
    const double start = CpuSeconds();
    for (auto _ : state) session.game.RunFrame();
    const double seconds = CpuSeconds() - start;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocsPerFrame"] = static_cast<double>(engine::bench::HeapAllocations() - before) / frames;
    state.counters["realTimeFactor"] = frames * engine::Application::FixedFrameTime() / seconds;
}

void BM_Cut(benchmark::State& state) {
    uint64_t cutAllocations = 0, frameAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        session->RunFrames(CUT_FRAME - 1);
        state.ResumeTiming();
        const uint64_t before = engine::bench::HeapAllocations();
        session->RunFrames(1);
        frameAllocations += engine::bench::HeapAllocations() - before;
        session->RunFrames(2);
        cutAllocations += engine::bench::HeapAllocations() - before;
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    const double cuts = static_cast<double>(state.iterations());
    state.counters["allocsPerCut"] = static_cast<double>(cutAllocations) / cuts;
    state.counters["allocsInCutFrame"] = static_cast<double>(frameAllocations) / cuts;
}

void BM_Run60s(benchmark::State& state) {
    const std::string& level = LargestLevel();
    state.SetLabel("level " + level);
    double totalSeconds = 0.0, frameSeconds = 0.0;
    for (auto _ : state) {
        const double open = CpuSeconds();
        {
            Session session(level);
            const double start = CpuSeconds();
            while (engine::Time::Now() + 1e-9 < 60.0) session.game.RunFrame();
            frameSeconds += CpuSeconds() - start;
        }
        totalSeconds += CpuSeconds() - open;
    }
    const double gameSeconds = 60.0 * static_cast<double>(state.iterations());
    state.counters["realTimeFactor"] = gameSeconds / totalSeconds;
    state.counters["framesRealTimeFactor"] = gameSeconds / frameSeconds;
}

}  // namespace

BENCHMARK(BM_SteadyFrames)->Arg(60)->Iterations(53)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyFrames)->Arg(420)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyFrames)->Arg(60)->Iterations(660)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cut)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run60s)->Iterations(9)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
