// One fixed world step (0.02 s) of the scene after a few cuts: 50 convex pieces resting on
// the floor and the hero walking back and forth between them.
//   physics_bench
// Arg 0: pieces may fall asleep, as they do in play. Arg 1: every piece is woken each step
// (the cost while everything is still settling). BM_CharacterMove times the hero alone.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/World.h"

using namespace engine;

namespace {

// A 0.5 m block with one corner cut away: ten points, seven faces, like a cut piece.
const std::array<Vector3, 10> PIECE = {Vector3{0, 0, 0},   {0.5f, 0, 0},    {0.5f, 0, 0.5f}, {0, 0, 0.5f},
                                       {0, 0.5f, 0},       {0.3f, 0.5f, 0}, {0.5f, 0.3f, 0}, {0.5f, 0.5f, 0.2f},
                                       {0.5f, 0.5f, 0.5f}, {0, 0.5f, 0.5f}};

struct Scene {
    PhysicsWorld world;
    std::vector<ColliderHandle> pieces;

    Scene() {
        ColliderDesc floor;
        floor.shape = ShapeDesc::Box({20, 0.5f, 20});
        floor.position = {0, -0.5f, 0};
        world.CreateCollider(floor);
        // Two rows of 25 pieces either side of the hero's lane along x.
        for (int i = 0; i < 50; ++i) {
            ColliderDesc piece;
            piece.shape = ShapeDesc::ConvexHull(PIECE);
            piece.motion = Motion::Dynamic;
            piece.mass = 0.5f;
            piece.position = {float(i % 25) * 0.8f - 10, 0.02f, i < 25 ? 1.0f : -1.5f};
            piece.rotation = Quaternion::Euler(0, float(i * 37 % 90), 0);
            pieces.push_back(world.CreateCollider(piece));
        }
        for (int i = 0; i < 150; ++i) world.Step(0.02f);  // settle
    }
};

CharacterDesc Hero() {
    CharacterDesc hero;
    hero.radius = 0.3f;
    hero.height = 1.8f;
    hero.center = {0, 0.9f, 0};
    hero.position = {-10, 0.01f, 0};
    return hero;
}

void BM_StepWithRestingPiecesAndWalkingHero(benchmark::State& state) {
    const bool keepAwake = state.range(0) != 0;
    Scene scene;
    CharacterMover mover(scene.world, Hero());
    int frame = 0;
    for (auto _ : state) {
        // 2.5 m/s, turning every 8 s of game time.
        const float dx = (frame++ / 400) % 2 == 0 ? 0.05f : -0.05f;
        mover.Move({dx, -0.1f, 0});
        if (keepAwake) {
            for (ColliderHandle piece : scene.pieces) scene.world.WakeUp(piece);
        }
        scene.world.Step(0.02f);
        benchmark::DoNotOptimize(scene.world.TriggerEvents().data());
    }
    int sleeping = 0;
    for (ColliderHandle piece : scene.pieces) sleeping += scene.world.IsSleeping(piece);
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_StepWithRestingPiecesAndWalkingHero)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The hero's share: one Move (up, sideways and down sweeps plus the overlap test) alone.
void BM_CharacterMove(benchmark::State& state) {
    Scene scene;
    CharacterMover mover(scene.world, Hero());
    int frame = 0;
    for (auto _ : state) {
        const float dx = (frame++ / 400) % 2 == 0 ? 0.05f : -0.05f;
        benchmark::DoNotOptimize(mover.Move({dx, -0.1f, 0}));
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
