// Rigid bodies: resting contact, forces, motion switches, kinematic pushing, poses, handles.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "PhysicsTestHelpers.h"

using namespace engine;
using namespace engine::test;

namespace {

// Lowest world height of a collider's description points at its current pose.
float LowestPoint(const PhysicsWorld& world, ColliderHandle collider, std::span<const Vector3> points) {
    const Vector3 position = world.GetPosition(collider);
    const Quaternion rotation = world.GetRotation(collider);
    float lowest = 1e9f;
    for (const Vector3& p : points) lowest = std::min(lowest, (position + rotation * p).y);
    return lowest;
}

}  // namespace

TEST(Bodies, ConvexHullRestsOnABoxWithoutAGap) {
    // A cut-like wedge whose points sit away from the pose origin, and a plain cube.
    const std::vector<Vector3> wedge = {{2, 0, 0}, {3, 0, 0}, {2, 0.5f, 0}, {2, 0, 1}, {3, 0, 1}, {2, 0.5f, 1}};
    const std::vector<Vector3> cube = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                       {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                       {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
    for (const std::vector<Vector3>* points : {&wedge, &cube}) {
        PhysicsWorld world;
        world.CreateCollider(BoxDesc({0, 0.5f, 0}, {4, 0.5f, 4}));  // top face at y = 1
        ColliderDesc piece;
        piece.shape = ShapeDesc::ConvexHull(*points);
        piece.motion = Motion::Dynamic;
        piece.position = {-2.5f, 1.6f, 0};
        const ColliderHandle hull = world.CreateCollider(piece);
        StepFor(world, 3);
        EXPECT_NEAR(LowestPoint(world, hull, *points), 1.0f, 1e-3f) << points->size() << " points";
        EXPECT_LT(Quaternion::Angle(world.GetRotation(hull), Quaternion::Identity()), 1.0f);
    }
}

TEST(Bodies, FastThinPiecesAndFlatPointSetsLandOnThinFloors) {
    PhysicsWorld world;
    world.CreateCollider(BoxDesc({0, -0.025f, 0}, {5, 0.025f, 5}));  // 5 cm thick, top at 0
    // A 4 cm plate dropped from 10 m moves 28 cm per step at the end: more than both are thick.
    const std::array<Vector3, 8> plate = {Vector3{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f},      {0.5f, 0, 0.5f},
                                          {-0.5f, 0, 0.5f},         {-0.5f, 0.04f, -0.5f}, {0.5f, 0.04f, -0.5f},
                                          {0.5f, 0.04f, 0.5f},      {-0.5f, 0.04f, 0.5f}};
    // Four points in one plane: no volume, still a (thin) collider.
    const std::array<Vector3, 4> flat = {Vector3{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    ColliderDesc piece;
    piece.shape = ShapeDesc::ConvexHull(plate);
    piece.motion = Motion::Dynamic;
    piece.position = {-2, 10, 0};
    const ColliderHandle thin = world.CreateCollider(piece);
    piece.shape = ShapeDesc::ConvexHull(flat);
    piece.position = {2, 1, 0};
    const ColliderHandle sheet = world.CreateCollider(piece);
    StepFor(world, 3);
    EXPECT_NEAR(LowestPoint(world, thin, plate), 0.0f, 0.005f);
    EXPECT_NEAR(world.GetPosition(sheet).y, 0.0f, 0.02f);
}

TEST(Bodies, NewShapeKeepsPoseAndMotion) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    const ColliderHandle body = world.CreateCollider(SphereDesc({1, 2, 3}, 0.5f, Motion::Dynamic));
    world.SetVelocity(body, {1, 0, 0});
    const std::array<Vector3, 4> tetra = {Vector3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    world.SetShape(body, ShapeDesc::ConvexHull(tetra));
    ExpectNear(world.GetPosition(body), {1, 2, 3}, 1e-5f);
    ExpectNear(world.GetVelocity(body), {1, 0, 0}, 1e-5f);
    ExpectNear(world.GetCenterOfMass(body), Vector3{1, 2, 3} + Vector3{0.25f, 0.25f, 0.25f}, 1e-4f);
    ExpectNear(world.GetBounds(body).Min(), {1, 2, 3}, 2e-3f);
}

TEST(Bodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        bool beforeStep;  // the velocity change shows at once, without a step
        float expectedDv;
    };
    const float mass = 2.0f, dt = 0.02f, amount = 10.0f;
    const Case cases[] = {
        {ForceMode::Force, false, amount / mass * dt},
        {ForceMode::Acceleration, false, amount * dt},
        {ForceMode::Impulse, true, amount / mass},
        {ForceMode::VelocityChange, true, amount},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        world.SetGravity({0, 0, 0});
        ColliderDesc desc = SphereDesc({0, 0, 0}, 0.5f, Motion::Dynamic);
        desc.mass = mass;
        desc.angularDamping = 0;
        const ColliderHandle body = world.CreateCollider(desc);
        world.AddForce(body, {amount, 0, 0}, c.mode);
        EXPECT_NEAR(world.GetVelocity(body).x, c.beforeStep ? c.expectedDv : 0.0f, 1e-5f) << int(c.mode);
        world.Step(dt);
        EXPECT_NEAR(world.GetVelocity(body).x, c.expectedDv, 1e-5f) << int(c.mode);
        world.Step(dt);  // a force lasts one step only
        EXPECT_NEAR(world.GetVelocity(body).x, c.expectedDv, 1e-5f) << int(c.mode);
    }
}

TEST(Bodies, ForcesAndVelocitiesLeaveKinematicAndStaticAlone) {
    PhysicsWorld world;
    for (Motion motion : {Motion::Kinematic, Motion::Static}) {
        const ColliderHandle c = world.CreateCollider(BoxDesc({0, 5, 0}, {0.5f, 0.5f, 0.5f}, motion));
        world.AddForce(c, {100, 0, 0}, ForceMode::Impulse);
        world.SetVelocity(c, {3, 0, 0});
        world.Step(0.02f);
        ExpectNear(world.GetVelocity(c), {0, 0, 0}, 1e-6f);
        ExpectNear(world.GetPosition(c), {0, 5, 0}, 1e-6f);
    }
}

TEST(Bodies, KinematicBlockTurnedDynamicFalls) {
    PhysicsWorld world;
    AddFloor(world);
    const ColliderHandle block = world.CreateCollider(BoxDesc({0, 3, 0}, {0.5f, 0.5f, 0.5f}, Motion::Kinematic));
    StepFor(world, 0.5f);
    EXPECT_FLOAT_EQ(world.GetPosition(block).y, 3.0f);
    world.SetMotion(block, Motion::Dynamic);
    EXPECT_EQ(world.GetMotion(block), Motion::Dynamic);
    StepFor(world, 0.4f);
    // Free fall for 0.4 s: 0.5 * 9.81 * 0.16 = 0.78 m (one step of lag at most).
    EXPECT_NEAR(world.GetPosition(block).y, 3.0f - 0.785f, 0.05f);
    StepFor(world, 2);
    EXPECT_NEAR(world.GetPosition(block).y, 0.5f, 0.01f);
    // And back: kinematic again, it holds where it is.
    world.SetMotion(block, Motion::Kinematic);
    world.SetPose(block, {0, 2, 0}, Quaternion::Identity());
    StepFor(world, 0.5f);
    EXPECT_FLOAT_EQ(world.GetPosition(block).y, 2.0f);
}

TEST(Bodies, KinematicBodyPushesDynamicBodies) {
    PhysicsWorld world;
    AddFloor(world);
    const ColliderHandle pusher = world.CreateCollider(BoxDesc({-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, Motion::Kinematic));
    const ColliderHandle crate = world.CreateCollider(BoxDesc({0, 0.4f, 0}, {0.4f, 0.4f, 0.4f}, Motion::Dynamic));
    StepFor(world, 0.5f);
    // 2 m/s towards +x for 1.5 s: the pusher ends at x = 1 and the crate is ahead of it.
    for (int i = 1; i <= 75; ++i) {
        world.MoveKinematic(pusher, {-2 + 0.04f * float(i), 0.5f, 0}, Quaternion::Identity());
        world.Step(0.02f);
        ASSERT_GE(world.GetPosition(crate).x - world.GetPosition(pusher).x, 0.9f - 0.02f) << "step " << i;
    }
    EXPECT_NEAR(world.GetVelocity(pusher).x, 2.0f, 1e-3f);
    EXPECT_GT(world.GetPosition(crate).x, 1.85f);
}

TEST(Bodies, PoseCentreAndCentreOfMass) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    // A hull whose volume centroid is at (2.5, 0.5, 0.5) in its own frame.
    const std::array<Vector3, 8> points = {Vector3{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0},
                                           {2, 0, 1},        {3, 0, 1}, {3, 1, 1}, {2, 1, 1}};
    ColliderDesc desc;
    desc.shape = ShapeDesc::ConvexHull(points);
    desc.motion = Motion::Dynamic;
    desc.position = {1, 2, 3};
    desc.rotation = Quaternion::Euler(0, 90, 0);
    desc.center = {0, 1, 0};
    desc.angularDamping = 0;
    const ColliderHandle hull = world.CreateCollider(desc);
    ExpectNear(world.GetPosition(hull), {1, 2, 3}, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(world.GetRotation(hull), desc.rotation), 0.0f, 0.01f);
    const Vector3 com = desc.position + desc.rotation * Vector3{2.5f, 1.5f, 0.5f};
    ExpectNear(world.GetCenterOfMass(hull), com, 1e-4f);
    const Bounds bounds = world.GetBounds(hull);
    ExpectNear(bounds.center, com, 1e-3f);
    ExpectNear(bounds.extents, {0.5f, 0.5f, 0.5f}, 2e-3f);

    // Spinning about the centre of mass: the pose origin, 2.5 m off it, moves.
    world.SetAngularVelocity(hull, {0, 1, 0});
    world.Step(0.02f);
    ExpectNear(world.GetCenterOfMass(hull), com, 1e-4f);
    ExpectNear(world.GetPointVelocity(hull, com + Vector3{1, 0, 0}), {0, 0, -1}, 1e-4f);
    EXPECT_GT(Vector3::Distance(world.GetPosition(hull), desc.position), 0.04f);

    const Vector3 pose = world.GetPosition(hull);
    world.SetCenter(hull, {0, 0, 0});  // the shape moves, the pose stays
    ExpectNear(world.GetPosition(hull), pose, 1e-5f);
    ExpectNear(world.GetCenterOfMass(hull) - world.GetPosition(hull),
               world.GetRotation(hull) * Vector3{2.5f, 0.5f, 0.5f}, 1e-4f);
}

TEST(Bodies, ChangingWhatABodyRestsOnWakesIt) {
    PhysicsWorld world;
    AddFloor(world);
    const ColliderHandle shelf = world.CreateCollider(BoxDesc({0, 1.5f, 0}, {1, 0.5f, 1}));
    const ColliderHandle box = world.CreateCollider(BoxDesc({0, 2.25f, 0}, {0.25f, 0.25f, 0.25f}, Motion::Dynamic));
    StepFor(world, 3);
    ASSERT_TRUE(world.IsSleeping(box));
    world.DestroyCollider(shelf);
    EXPECT_FALSE(world.IsSleeping(box));
    StepFor(world, 1.5f);
    EXPECT_NEAR(world.GetPosition(box).y, 0.25f, 0.01f);
}

TEST(Handles, GoStaleForGood) {
    PhysicsWorld world;
    const ColliderHandle a = world.CreateCollider(SphereDesc({0, 0, 0}, 1));
    EXPECT_TRUE(world.IsValid(a));
    EXPECT_FALSE(world.IsValid(ColliderHandle{}));
    world.DestroyCollider(a);
    EXPECT_FALSE(world.IsValid(a));
    const ColliderHandle b = world.CreateCollider(SphereDesc({0, 0, 0}, 1));
    EXPECT_EQ(b.index, a.index);  // the slot is reused...
    EXPECT_NE(b, a);              // ...under a new generation
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_EQ(world.ColliderCount(), 1);
}

// A fast body's step leaves Bullet's predictive contacts (its continuous-collision sweep) behind;
// once the body is gone nothing may name it: destroying what it nearly hit reads live bodies only.
TEST(Bodies, AFastBodyDestroyedAfterItsStepLeavesNothingNamingIt) {
    PhysicsWorld world;
    const ColliderHandle floor = world.CreateCollider(BoxDesc({0, -0.5f, 0}, {5, 0.5f, 5}));
    const std::array<Vector3, 8> plate = {Vector3{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f},      {0.5f, 0, 0.5f},
                                          {-0.5f, 0, 0.5f},         {-0.5f, 0.04f, -0.5f}, {0.5f, 0.04f, -0.5f},
                                          {0.5f, 0.04f, 0.5f},      {-0.5f, 0.04f, 0.5f}};
    ColliderDesc piece;
    piece.shape = ShapeDesc::ConvexHull(plate);
    piece.motion = Motion::Dynamic;
    piece.position = {0, 0.3f, 0};
    const ColliderHandle fast = world.CreateCollider(piece);
    world.SetVelocity(fast, {0, -20, 0});  // 40 cm in a step, ten times its thickness
    world.Step(0.02f);
    world.DestroyCollider(fast);
    world.DestroyCollider(floor);
    EXPECT_EQ(world.ColliderCount(), 0);
}
