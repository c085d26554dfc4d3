// Split + cap of closed meshes from 12 to about a million triangles, by one generic plane: both halves
// capped. Goals: 10 000 triangles (sphere, and torus whose cap has a hole) in 0.25 ms or less on one
// core; time per triangle within 2x from 10k to 1M; both halves exactly closed (counter openEdges, no
// merging tolerance) with volumes adding up (volumeError, relative); allocations per split only the two
// pieces' own storage, the same at every size.
//
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DCUTPATH_BENCH=ON
//   cmake --build build-rel --target mesh_bench && build-rel/bench/mesh/mesh_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "AllocationCounter.h"
#include "BenchShapes.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshSplitter.h"

using namespace engine;

namespace {

void RunSplits(benchmark::State& state, const Mesh& mesh, const Plane& plane) {
    MeshSplitter splitter;
    Mesh positive, negative;
    splitter.Split(mesh, plane, positive, negative);  // warm-up: scratch buffers grow to this size once
    // Soundness of the halves, measured once, outside the timing.
    const double volume = mesh.SignedVolume();
    const double halves = static_cast<double>(positive.SignedVolume()) + negative.SignedVolume();
    state.counters["openEdges"] = static_cast<double>(positive.CountOpenEdges() + negative.CountOpenEdges());
    state.counters["volumeError"] = std::fabs(halves - volume) / volume;
    state.counters["capTriangles"] = static_cast<double>(positive.subMeshes.back().size() / 3);

    uint64_t allocations = 0;
    for (auto _ : state) {
        Mesh a, b;  // fresh pieces, as a cut in the game makes
        const uint64_t before = bench::AllocationCount();
        splitter.Split(mesh, plane, a, b);
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(a.positions.data());
        benchmark::DoNotOptimize(b.positions.data());
    }
    const double triangles = static_cast<double>(mesh.TriangleCount());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mesh.TriangleCount()));
    state.counters["triangles"] = triangles;
    state.counters["timePerTriangle"] =
        benchmark::Counter(triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocsPerSplit"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Box with flat faces (4 x segments^2 vertices per face): 12 * segments^2 triangles.
void BM_SplitBox(benchmark::State& state) {
    RunSplits(state, Mesh::Box({1, 1, 1}, static_cast<int>(state.range(0))), bench::SphereCut());
}

// Smooth sphere, every vertex shared by its neighbours; the cap is a disc.
void BM_SplitSphere(benchmark::State& state) {
    RunSplits(state, bench::Sphere(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
              bench::SphereCut());
}

// Smooth torus cut nearly along its own plane; the cap is a ring (an outline with a hole).
void BM_SplitTorus(benchmark::State& state) {
    RunSplits(state, bench::Torus(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
              bench::TorusCut());
}

}  // namespace

// 12, 972, 10 092, 99 372 and 1 002 252 triangles.
BENCHMARK(BM_SplitBox)->Arg(1)->Arg(9)->Arg(29)->Arg(91)->Arg(289)->Unit(benchmark::kMicrosecond);
// columns, rows: 12, 960, 9 800, 99 224 and 998 000 triangles.
BENCHMARK(BM_SplitSphere)
    ->Args({6, 2})
    ->Args({32, 16})
    ->Args({100, 50})
    ->Args({316, 158})
    ->Args({1000, 500})
    ->Unit(benchmark::kMicrosecond);
// around, tube: 10 000, 40 000, 160 000 and 1 000 000 triangles.
BENCHMARK(BM_SplitTorus)
    ->Args({100, 50})
    ->Args({400, 50})
    ->Args({400, 200})
    ->Args({1000, 500})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
