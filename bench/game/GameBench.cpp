// The game headless, as `cutpath run` plays it, on the largest shipped level (07, the most objects) with
// its scripted solution: heap allocations and time per steady frame, allocations per cut, and how much
// faster than real time a whole run goes. Every heap allocation of the process is counted (malloc and
// its relatives are replaced in this binary, so Bullet's and the C library's count too).
//
//   cmake --build build-rel --target game_bench && build-rel/bench/game/game_bench
//
// BM_SteadyFrames/0: the hero walking after the cut, the pieces at rest (frames 150 .. 204).
// BM_SteadyFrames/1: the completion screen idle, pieces at rest (frames 420 .. 719).
//   Goal: allocsPerFrame 0. realTimeFactor: game time over wall time, frames alone (goal 2000).
//   (Frames where something starts still allocate: the cut, the pieces' first landings while Bullet's
//   solver pools grow to the largest island yet, a door transfer's tweens, the completion screen.)
// BM_Cut: the frame the solution's swipe is released in (the block is split into its pieces) and the two
//   after it (the pieces start, then get their push): allocsPerCut, only what the pieces own.
// BM_Run60s: session, scene and level loaded, then 60 s of game time: realTimeFactor (goal 1000).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "HeapCounter.h"
#include "app/GameSession.h"
#include "platform/services/DebugLog.h"
#include "platform/time/Time.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int CUT_FRAME = 48;  // the frame 07's solution releases its swipe in (its cut_made event)

struct Session {
    std::string dir;
    engine::Debug::ScopedCapture quiet;  // the analytics lines stay out of the output
    cutpath::GameSession game;

    Session() {
        char path[] = "/tmp/cutpath-bench-XXXXXX";
        dir = mkdtemp(path);
        cutpath::RunOptions o;
        o.dataDir = dir;
        const std::string levels = cutpath::GameSession::FindAssetDir("") + "/levels/";
        o.level = levels + "07.json";
        o.input = levels + "07.solution.jsonl";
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

void BM_SteadyFrames(benchmark::State& state) {
    const bool idleScreen = state.range(0) == 1;
    Session session;
    session.RunFrames(idleScreen ? 419 : 149);
    const uint64_t before = engine::bench::HeapAllocations();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) session.game.RunFrame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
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
    double totalSeconds = 0.0, frameSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point open = Clock::now();
        Session session;
        const Clock::time_point start = Clock::now();
        while (engine::Time::Now() + 1e-9 < 60.0) session.game.RunFrame();
        frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        totalSeconds += std::chrono::duration<double>(Clock::now() - open).count();
    }
    const double gameSeconds = 60.0 * static_cast<double>(state.iterations());
    state.counters["realTimeFactor"] = gameSeconds / totalSeconds;
    state.counters["framesRealTimeFactor"] = gameSeconds / frameSeconds;
}

}  // namespace

BENCHMARK(BM_SteadyFrames)->Arg(0)->Iterations(55)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyFrames)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cut)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run60s)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
