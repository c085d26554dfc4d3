// A frame of a scene whose objects hang one below the other, DEPTH deep, ten of them with a
// behaviour that looks up another by type every frame, as the game's components do (each
// find walks the whole chain): the time per object stays the same from depth 100 to 10000.
//   scene_bench --benchmark_filter=Frame
// BM_ToggleRoot switches the chain's root off and on (every object's activeInHierarchy
// changes twice).

#include <benchmark/benchmark.h>

#include "platform/scene/Scene.h"

namespace {

constexpr int SEEKERS = 10;  // behaviours that each walk the whole chain once a frame

// Finds the first Seeker of the scene each frame (a walk of the whole hierarchy).
class Seeker : public engine::Behaviour {
    ENGINE_COMPONENT(Seeker)
public:
    void Update() override { found = engine::Scene::Active()->FindObjectOfType<Seeker>() != nullptr; }
    bool found = false;
};

// A chain of `depth` objects, each the child of the one before; the root is returned.
engine::GameObject* Chain(engine::Scene& scene, int depth, bool seekers) {
    engine::GameObject* root = scene.CreateGameObject("N");
    engine::Transform* parent = root->GetTransform();
    for (int i = 1; i < depth; ++i) {
        engine::GameObject* go = scene.CreateGameObject("N", parent);
        if (seekers && i % (depth / SEEKERS) == 0) go->AddComponent<Seeker>();
        parent = go->GetTransform();
    }
    return root;
}

// One frame of the chain with its SEEKERS finds.
void BM_FrameOfADeepChain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    Chain(scene, depth, true);
    scene.RunFrame(1.0f / 60.0f);  // starts everything
    for (auto _ : state) scene.RunFrame(1.0f / 60.0f);
    state.counters["timePerObject"] = benchmark::Counter(
        static_cast<double>(depth), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Scene::SetActive(nullptr);
}
BENCHMARK(BM_FrameOfADeepChain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The root switched off and on: every object below learns it once each way.
void BM_ToggleRoot(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    engine::GameObject* root = Chain(scene, depth, false);
    scene.RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        root->SetActive(false);
        root->SetActive(true);
    }
    state.counters["timePerObject"] = benchmark::Counter(
        static_cast<double>(depth), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Scene::SetActive(nullptr);
}
BENCHMARK(BM_ToggleRoot)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
