// Split + cap of closed meshes from 12 to about a million triangles, by one plane through the middle.
// Goal: 10 000 triangles in 0.5 ms or less on one core, time growing linearly; allocations per split
// only the two pieces' own storage, the same at every size.
//
//   cmake -S . -B build-mesh -DCMAKE_BUILD_TYPE=Release -DCUTPATH_BENCH=ON
//   cmake --build build-mesh --target mesh_bench && build-mesh/bench/mesh/mesh_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "AllocationCounter.h"
#include "platform/core/Mathf.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshSplitter.h"

using namespace engine;

namespace {

// Closed UV sphere of unit radius, vertices shared (smooth normals): `columns` around, `rows` from
// pole to pole, 2 * columns * (rows - 1) triangles.
Mesh Sphere(int columns, int rows) {
    Mesh m;
    m.subMeshes.resize(1);
    auto add = [&m](const Vector3& p, const Vector2& uv) {
        m.positions.push_back(p);
        m.normals.push_back(p);
        m.uvs.push_back(uv);
    };
    add({0, 1, 0}, {0.5f, 1});
    for (int r = 1; r < rows; ++r) {
        const float polar = Mathf::PI * static_cast<float>(r) / static_cast<float>(rows);
        for (int c = 0; c < columns; ++c) {
            const float azimuth = 2 * Mathf::PI * static_cast<float>(c) / static_cast<float>(columns);
            add({std::sin(polar) * std::cos(azimuth), std::cos(polar), -std::sin(polar) * std::sin(azimuth)},
                {static_cast<float>(c) / static_cast<float>(columns),
                 1 - static_cast<float>(r) / static_cast<float>(rows)});
        }
    }
    add({0, -1, 0}, {0.5f, 0});
    const uint32_t cols = static_cast<uint32_t>(columns);
    const uint32_t south = static_cast<uint32_t>(m.positions.size()) - 1;
    auto ring = [cols](int r, uint32_t c) { return 1 + static_cast<uint32_t>(r - 1) * cols + c % cols; };
    // Triangles row by row, as mesh tools lay them out, so that neighbours sit close in memory.
    std::vector<uint32_t>& t = m.subMeshes[0];
    for (uint32_t c = 0; c < cols; ++c) t.insert(t.end(), {0, ring(1, c), ring(1, c + 1)});
    for (int r = 1; r + 1 < rows; ++r) {
        for (uint32_t c = 0; c < cols; ++c) {
            t.insert(t.end(),
                     {ring(r, c), ring(r + 1, c), ring(r + 1, c + 1), ring(r, c), ring(r + 1, c + 1), ring(r, c + 1)});
        }
    }
    for (uint32_t c = 0; c < cols; ++c) t.insert(t.end(), {ring(rows - 1, c), south, ring(rows - 1, c + 1)});
    m.RecalculateBounds();
    return m;
}

// Tilted, slightly off centre so that it passes through no vertex.
const Plane CUT = Plane::FromNormalAndPoint({1, 2, 3}, {0.013f, -0.021f, 0.007f});

void RunSplits(benchmark::State& state, const Mesh& mesh) {
    MeshSplitter splitter;
    {
        Mesh a, b;  // warm-up: the splitter's scratch buffers grow to this mesh's size once
        splitter.Split(mesh, CUT, a, b);
    }
    uint64_t allocations = 0;
    size_t capTriangles = 0;
    for (auto _ : state) {
        Mesh positive, negative;  // fresh pieces, as a cut in the game makes
        const uint64_t before = bench::AllocationCount();
        splitter.Split(mesh, CUT, positive, negative);
        allocations += bench::AllocationCount() - before;
        capTriangles = positive.subMeshes.back().size() / 3;
        benchmark::DoNotOptimize(positive.positions.data());
        benchmark::DoNotOptimize(negative.positions.data());
    }
    const double triangles = static_cast<double>(mesh.TriangleCount());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mesh.TriangleCount()));
    state.counters["triangles"] = triangles;
    state.counters["capTriangles"] = static_cast<double>(capTriangles);
    state.counters["allocsPerSplit"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Box with flat faces (4 x segments^2 vertices per face): 12 * segments^2 triangles.
void BM_SplitBox(benchmark::State& state) { RunSplits(state, Mesh::Box({1, 1, 1}, static_cast<int>(state.range(0)))); }

// Smooth sphere, every vertex shared by its neighbours.
void BM_SplitSphere(benchmark::State& state) {
    RunSplits(state, Sphere(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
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

BENCHMARK_MAIN();
