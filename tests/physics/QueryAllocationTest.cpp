// Queries and character moves allocate nothing: counted through the global operator new
// (ours and the standard library's) and Bullet's own allocator hook. (World steps are left
// out: Bullet's solver grows its pools whenever an island gets bigger than before.)

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "PhysicsTestHelpers.h"
#include "platform/physics/CharacterMover.h"
#include "support/AllocationCounter.h"
#include "support/BulletAllocations.h"

using namespace engine;
using namespace engine::test;

TEST(QueryAllocation, QueriesAndMovesAllocateNothing) {
    ASSERT_TRUE(testsupport::g_bulletHooked);
    PhysicsWorld world;
    AddFloor(world);
    const std::array<Vector3, 6> wedge = {Vector3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    for (int i = 0; i < 10; ++i) {
        ColliderDesc piece;
        piece.shape = ShapeDesc::ConvexHull(wedge);
        piece.motion = Motion::Dynamic;
        piece.position = {float(i % 5) * 2 - 4, 0.5f + float(i / 5) * 2, 3};
        world.CreateCollider(piece);
    }
    ColliderDesc sensor = BoxDesc({0, 1, -3}, {1, 1, 1});
    sensor.isTrigger = true;
    world.CreateCollider(sensor);
    CharacterDesc hero;
    hero.position = {-6, 0, -3};
    hero.center = {0, 1, 0};
    CharacterMover mover(world, hero);

    std::array<RaycastHit, 4> hits;
    auto queries = [&] {
        RaycastHit hit;
        world.Raycast(Ray({0, 5, 3}, {0, -1, 0}), hit);
        world.RaycastNonAlloc(Ray({-10, 0.5f, 3}, {1, 0, 0}), hits);
        world.SphereCastNonAlloc({-10, 0.5f, 3}, 0.3f, {1, 0, 0}, hits);
        world.SphereCastNonAlloc({0, 0.2f, 0}, 0.3f, {1, 0, 0}, hits);  // starts sunk into the floor
    };
    auto frame = [&](int i) {
        mover.Move({i % 100 < 50 ? 0.05f : -0.05f, -0.1f, 0});
        world.Step(0.02f);
    };
    for (int i = 0; i < 100; ++i) frame(i);
    queries();

    const long before = testsupport::Allocations();
    queries();
    for (int i = 0; i < 20; ++i) mover.Move({0.05f, -0.1f, 0.01f});  // sweeps, probes, depenetration
    EXPECT_EQ(testsupport::Allocations() - before, 0);
}
