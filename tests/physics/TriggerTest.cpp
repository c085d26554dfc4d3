// Trigger reports: enter / stay / exit, which pairs report, layers, exactness, removal, order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestHelpers.h"

using namespace engine;
using namespace engine::test;

namespace {

// One step's reports as text, e.g. "E1:3 S1:4" (phase, trigger index, other index).
std::string Reports(const PhysicsWorld& world) {
    std::string out;
    for (const TriggerEvent& e : world.TriggerEvents()) {
        if (!out.empty()) out += ' ';
        out += "ESX"[int(e.phase)];
        out += std::to_string(e.trigger.index) + ":" + std::to_string(e.other.index);
    }
    return out;
}

std::string StepAndReport(PhysicsWorld& world) {
    world.Step(0.02f);
    return Reports(world);
}

ColliderDesc TriggerBox(const Vector3& position, const Vector3& halfExtents, Motion motion = Motion::Static) {
    ColliderDesc desc = BoxDesc(position, halfExtents, motion);
    desc.isTrigger = true;
    return desc;
}

// A trigger box standing on the floor (slot 1) with a small box (slot 2) dropped into it and left to
// fall asleep there.
struct SleeperInTrigger {
    PhysicsWorld world;
    ColliderHandle trigger, box;
    SleeperInTrigger() {
        AddFloor(world);
        trigger = world.CreateCollider(TriggerBox({0, 1, 0}, {1, 1, 1}));
        box = world.CreateCollider(BoxDesc({0, 3, 0}, {0.25f, 0.25f, 0.25f}, Motion::Dynamic));
        StepFor(world, 4);
    }
};

}  // namespace

TEST(Triggers, KinematicBodyPassingThroughReportsEnterStayExit) {
    PhysicsWorld world;
    const ColliderHandle trigger = world.CreateCollider(TriggerBox({0, 0, 0}, {1, 1, 1}));
    ColliderDesc ball = SphereDesc({-2, 0, 0}, 0.25f, Motion::Kinematic);
    ball.userId = 77;
    const ColliderHandle body = world.CreateCollider(ball);
    // Surfaces touch when the centre is within 1.25 of the trigger's centre.
    const float xs[] = {-1.5f, -1.0f, 0.0f, 1.0f, 1.5f, 2.0f};
    const char* expected[] = {"", "E0:1", "S0:1", "S0:1", "X0:1", ""};
    for (int i = 0; i < 6; ++i) {
        world.MoveKinematic(body, {xs[i], 0, 0}, Quaternion::Identity());
        EXPECT_EQ(StepAndReport(world), expected[i]) << "at x = " << xs[i];
    }
    world.MoveKinematic(body, {0, 0, 0}, Quaternion::Identity());
    world.Step(0.02f);
    ASSERT_EQ(world.TriggerEvents().size(), 1u);
    const TriggerEvent& e = world.TriggerEvents()[0];
    EXPECT_EQ(e.trigger, trigger);
    EXPECT_EQ(e.other, body);
    EXPECT_EQ(e.otherUserId, 77u);
}

TEST(Triggers, OnlyPairsWithAMovingSideReport) {
    struct Case {
        Motion triggerMotion;
        Motion otherMotion;
        bool otherIsTrigger;
        bool reports;
    };
    const Case cases[] = {
        {Motion::Static, Motion::Static, false, false},      {Motion::Static, Motion::Static, true, false},
        {Motion::Static, Motion::Kinematic, false, true},    {Motion::Static, Motion::Dynamic, false, true},
        {Motion::Kinematic, Motion::Static, false, true},    {Motion::Kinematic, Motion::Static, true, true},
        {Motion::Kinematic, Motion::Kinematic, false, true}, {Motion::Dynamic, Motion::Static, false, true},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        world.SetGravity({0, 0, 0});
        world.CreateCollider(TriggerBox({0, 0, 0}, {1, 1, 1}, c.triggerMotion));
        ColliderDesc other = BoxDesc({0.5f, 0.5f, 0}, {1, 1, 1}, c.otherMotion);
        other.isTrigger = c.otherIsTrigger;
        world.CreateCollider(other);
        EXPECT_EQ(StepAndReport(world), c.reports ? "E0:1" : "")
            << "trigger " << int(c.triggerMotion) << " other " << int(c.otherMotion) << " trigger " << c.otherIsTrigger;
        EXPECT_EQ(StepAndReport(world), c.reports ? "S0:1" : "");
    }
}

TEST(Triggers, OverlapIsShapeAgainstShapeNotBoxes) {
    PhysicsWorld world;
    world.CreateCollider(TriggerBox({0, 0, 0}, {1, 1, 1}));
    // Off the corner: the bounding boxes overlap, the sphere does not reach the box.
    const ColliderHandle ball = world.CreateCollider(SphereDesc({1.5f, 1.5f, 0}, 0.6f, Motion::Kinematic));
    EXPECT_EQ(StepAndReport(world), "");
    world.MoveKinematic(ball, {1.35f, 1.35f, 0}, Quaternion::Identity());  // corner distance 0.49
    EXPECT_EQ(StepAndReport(world), "E0:1");
    // Wholly inside still overlaps.
    world.MoveKinematic(ball, {0, 0, 0}, Quaternion::Identity());
    EXPECT_EQ(StepAndReport(world), "S0:1");
}

TEST(Triggers, LayerMatrixDecidesWhoMeets) {
    PhysicsWorld world;
    ColliderDesc trigger = TriggerBox({0, 0, 0}, {1, 1, 1});
    trigger.layer = 3;
    world.CreateCollider(trigger);
    ColliderDesc other = SphereDesc({0, 0, 0}, 0.5f, Motion::Kinematic);
    other.layer = 5;
    const ColliderHandle ball = world.CreateCollider(other);

    world.SetLayerCollision(3, 5, false);
    EXPECT_FALSE(world.GetLayerCollision(5, 3));
    EXPECT_EQ(world.LayerCollisionMask(3), ALL_LAYERS & ~LayerBit(5));
    EXPECT_EQ(StepAndReport(world), "");
    world.SetLayerCollision(5, 3, true);
    EXPECT_EQ(StepAndReport(world), "E0:1");
    // Moving the body to a layer the trigger does not meet ends the pair.
    world.SetLayerCollision(3, 7, false);
    world.SetLayer(ball, 7);
    EXPECT_EQ(StepAndReport(world), "X0:1");
}

TEST(Triggers, DestroyedOrDisabledCollidersExit) {
    PhysicsWorld world;
    world.CreateCollider(TriggerBox({0, 0, 0}, {2, 2, 2}));
    ColliderDesc a = SphereDesc({-1, 0, 0}, 0.5f, Motion::Kinematic);
    a.userId = 101;
    const ColliderHandle first = world.CreateCollider(a);
    const ColliderHandle second = world.CreateCollider(SphereDesc({1, 0, 0}, 0.5f, Motion::Kinematic));
    EXPECT_EQ(StepAndReport(world), "E0:1 E0:2");

    world.DestroyCollider(first);
    EXPECT_EQ(Reports(world), "E0:1 E0:2") << "destroying leaves the current reports alone";
    world.SetEnabled(second, false);
    world.Step(0.02f);
    ASSERT_EQ(world.TriggerEvents().size(), 2u);
    const TriggerEvent& gone = world.TriggerEvents()[0];
    EXPECT_EQ(gone.phase, TriggerPhase::Exit);
    EXPECT_EQ(gone.other, first);
    EXPECT_FALSE(world.IsValid(gone.other));
    EXPECT_EQ(gone.otherUserId, 101u);
    EXPECT_EQ(Reports(world), "X0:1 X0:2");
    EXPECT_EQ(StepAndReport(world), "");

    world.SetEnabled(second, true);
    EXPECT_EQ(StepAndReport(world), "E0:2");
}

TEST(Triggers, ReportsComeInPairOrder) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    for (int i = 0; i < 3; ++i) world.CreateCollider(SphereDesc({float(i), 0, 0}, 0.3f, Motion::Dynamic));
    world.CreateCollider(TriggerBox({1, 0, 0}, {3, 1, 1}));                              // slot 3
    world.CreateCollider(TriggerBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Motion::Kinematic));  // slot 4, meets 0 and 3
    EXPECT_EQ(StepAndReport(world), "E3:0 E3:1 E3:2 E3:4 E4:0");
}

TEST(Triggers, DoNotCollideAndKeepSeeingASleepingBody) {
    SleeperInTrigger s;
    EXPECT_NEAR(s.world.GetPosition(s.box).y, 0.25f, 0.01f) << "fell through the trigger onto the floor";
    EXPECT_TRUE(s.world.IsSleeping(s.box));
    EXPECT_EQ(StepAndReport(s.world), "S1:2");
}

// A pair with a fixed trigger and a sleeping body skips its shape test; moving either side must still
// end the overlap with an exit, and putting it back must start it again.
TEST(Triggers, ASleepingBodyExitsWhenEitherSideIsMovedAway) {
    struct Case {
        const char* name;
        bool moveTrigger;  // else the body is placed elsewhere
    };
    for (const Case c : {Case{"trigger moved", true}, Case{"body moved", false}}) {
        SCOPED_TRACE(c.name);
        SleeperInTrigger s;
        PhysicsWorld& world = s.world;
        const ColliderHandle trigger = s.trigger, box = s.box;
        ASSERT_TRUE(world.IsSleeping(box));
        EXPECT_EQ(StepAndReport(world), "S1:2");
        if (c.moveTrigger) {
            world.SetPose(trigger, {5, 1, 0}, Quaternion::Identity());
        } else {
            world.SetPose(box, {5, 0.25f, 0}, Quaternion::Identity());
        }
        EXPECT_EQ(StepAndReport(world), "X1:2");
        EXPECT_EQ(StepAndReport(world), "");
        world.SetPose(trigger, {5, 1, 0}, Quaternion::Identity());
        world.SetPose(box, {5, 0.25f, 0}, Quaternion::Identity());
        EXPECT_EQ(StepAndReport(world), "E1:2");
    }
}

// A trigger pair neither of whose sides moved since its last test is not tested again; every move or
// change of either side afterwards must still be seen in the next step's report, also while the two
// boxes still overlap (here: a rod in the corner of a trigger ball's box).
TEST(Triggers, APairAtRestSeesEveryLaterChangeOfEitherSide) {
    struct Case {
        const char* change;
        std::function<void(PhysicsWorld&, ColliderHandle trigger, ColliderHandle rod)> apply;
        const char* report;  // of the step after the change
    };
    // The rod's centre lies 1.06 from the ball's, outside it; pointing at the ball's centre it reaches in,
    // lying across that direction it stays out.
    const Vector3 corner{0.75f, 0.75f, 0};
    const Quaternion radial = Quaternion::Euler(0, 0, 45), across = Quaternion::Euler(0, 0, -45);
    const Case cases[] = {
        {"nothing", [](PhysicsWorld&, ColliderHandle, ColliderHandle) {}, "S0:1"},
        {"the rod turned across",
         [&](PhysicsWorld& w, ColliderHandle, ColliderHandle rod) { w.MoveKinematic(rod, corner, across); }, "X0:1"},
        {"the rod moved out along itself",
         [&](PhysicsWorld& w, ColliderHandle, ColliderHandle rod) {
             w.MoveKinematic(rod, corner + Vector3{0.45f, 0.45f, 0}, radial);
         },
         "X0:1"},
        {"the ball moved away from the rod",
         [&](PhysicsWorld& w, ColliderHandle ball, ColliderHandle) {
             w.MoveKinematic(ball, {-0.45f, -0.45f, 0}, Quaternion::Identity());
         },
         "X0:1"},
        {"the rod made a short stub",
         [](PhysicsWorld& w, ColliderHandle, ColliderHandle rod) {
             w.SetShape(rod, ShapeDesc::Box({0.05f, 0.02f, 0.02f}));
         },
         "X0:1"},
        {"the rod's shape set further out",
         [](PhysicsWorld& w, ColliderHandle, ColliderHandle rod) {
             w.SetCenter(rod, {0.65f, 0, 0});
         },
         "X0:1"},
        {"the rod on a layer the ball does not meet",
         [](PhysicsWorld& w, ColliderHandle, ColliderHandle rod) {
             w.SetLayerCollision(0, 4, false);
             w.SetLayer(rod, 4);
         },
         "X0:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        PhysicsWorld world;
        ColliderDesc ball = SphereDesc({0, 0, 0}, 1, Motion::Kinematic);
        ball.isTrigger = true;
        const ColliderHandle trigger = world.CreateCollider(ball);
        ColliderDesc rodDesc = BoxDesc(corner, {0.5f, 0.02f, 0.02f}, Motion::Kinematic);
        rodDesc.rotation = radial;
        const ColliderHandle rod = world.CreateCollider(rodDesc);
        EXPECT_EQ(StepAndReport(world), "E0:1");
        for (int i = 0; i < 5; ++i) EXPECT_EQ(StepAndReport(world), "S0:1");  // at rest: tested once
        c.apply(world, trigger, rod);
        EXPECT_EQ(StepAndReport(world), c.report);
    }
}
