/*
 * Builds collider descriptions that a test can still adjust before handing them to a world, and
 * supplies the shared floor, stepping loop and per-axis vector comparison.
 */
#pragma once
// Small builders for physics test scenes.

#include <gtest/gtest.h>

#include "platform/physics/World.h"

namespace engine::test {

inline ColliderDesc BoxDesc(const Vector3& position, const Vector3& halfExtents, Motion motion = Motion::Static) {
    ColliderDesc desc;
    desc.shape = ShapeDesc::Box(halfExtents);
    desc.position = position;
    desc.motion = motion;
    return desc;
}

inline ColliderDesc SphereDesc(const Vector3& position, float radius, Motion motion = Motion::Static) {
    ColliderDesc desc;
    desc.shape = ShapeDesc::Sphere(radius);
    desc.position = position;
    desc.motion = motion;
    return desc;
}

// A large static floor whose top face is at y = top.
inline ColliderHandle AddFloor(PhysicsWorld& world, float top = 0.0f) {
    return world.CreateCollider(BoxDesc({0, top - 0.5f, 0}, {50, 0.5f, 50}));
}

inline void StepFor(PhysicsWorld& world, float seconds, float dt = 0.02f) {
    // Adding 0.5 rounds to the nearest whole number of steps; plain truncation could lose one when
    // a quotient such as 1 / 0.02 comes out just under 50.
    for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) world.Step(dt);
}

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace engine::test
