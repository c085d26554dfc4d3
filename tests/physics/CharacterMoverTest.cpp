// Character mover: steps, slopes, walls, ground, and how it meets bodies and triggers.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestHelpers.h"
#include "platform/core/Mathf.h"
#include "platform/physics/CharacterMover.h"

using namespace engine;
using namespace engine::test;

namespace {

// This is a displacement handed straight to Move, not a speed, so it is not scaled by the step
// time: 0.1 m per 0.02 s frame amounts to 5 m/s.
constexpr float PULL_DOWN = 0.1f;  // metres per frame the game's gravity would add

// A floor with its top at y = 0, and what the tests add to it.
struct Scene {
    Scene() { AddFloor(world); }

    // The hero's capsule: 0.3 m radius, 1.8 m tall, position at the feet.
    static CharacterDesc Hero(const Vector3& feet) {
        CharacterDesc desc;
        desc.radius = 0.3f;
        desc.height = 1.8f;
        // Half the height above the feet, so the capsule spans exactly from position.y to
        // position.y + 1.8 and Position() can be compared directly with floor and step heights.
        desc.center = {0, 0.9f, 0};
        desc.position = feet;
        // The step and slope tests choose cases on either side of this offset and of the 45 degree
        // limit below, so changing either value means choosing those cases again.
        desc.stepOffset = 0.3f;
        desc.slopeLimit = 45;
        desc.skinWidth = 0.02f;
        desc.userId = 5;
        return desc;
    }

    // Walks `frames` frames by `perFrame` horizontally, pulled down, one world step each.
    void Walk(CharacterMover& mover, const Vector3& perFrame, int frames) {
        // Total travel asked for is frames * perFrame, which the tests use to work out where an
        // unblocked hero ends. A zero perFrame just lets the hero settle onto what is below it.
        for (int i = 0; i < frames; ++i) {
            mover.Move(perFrame + Vector3{0, -PULL_DOWN, 0});
            world.Step(0.02f);
        }
    }

    // A static ramp rising towards +x at `degrees`, its foot along x = 1 on the floor.
    void AddRamp(float degrees) {
        const float a = degrees * Mathf::DEG2RAD, halfLength = 4, halfThickness = 0.25f;
        // The ramp's surface normal, perpendicular to its uphill direction (cos a, sin a, 0).
        const Vector3 up{-std::sin(a), std::cos(a), 0};
        // Midpoint of the top face. Going back halfLength along the slope from here gives exactly
        // (1, 0), which puts the lower edge of the walking surface on the floor; the box centre
        // then lies halfThickness below along the normal.
        const Vector3 topCenter{1 + halfLength * std::cos(a), halfLength * std::sin(a), 0};
        ColliderDesc ramp = BoxDesc(topCenter - up * halfThickness, {halfLength, halfThickness, 2});
        ramp.rotation = Quaternion::Euler(0, 0, degrees);
        world.CreateCollider(ramp);
    }

    PhysicsWorld world;
};

}  // namespace

TEST(Character, ClimbsStepsUpToTheStepOffset) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    // The offset is 0.3, so 0.25 is climbed and 0.4 is not. Sixty frames of 0.05 m ask for 3 m,
    // which ends a successful climb at x = 3, in the middle of a step that runs from x = 1 to 5.
    for (const Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.4f, false}, Case{0.8f, false}}) {
        Scene scene;
        scene.world.CreateCollider(BoxDesc({3, c.stepHeight / 2, 0}, {2, c.stepHeight / 2, 2}));  // from x = 1
        CharacterMover mover(scene.world, Scene::Hero({0, 0.01f, 0}));
        scene.Walk(mover, {0.05f, 0, 0}, 60);
        const Vector3 feet = mover.Position();
        if (c.climbs) {
            EXPECT_NEAR(feet.y, c.stepHeight, 0.03f) << c.stepHeight;
            EXPECT_NEAR(feet.x, 3.0f, 0.01f) << c.stepHeight;
        } else {
            EXPECT_NEAR(feet.y, 0.0f, 0.03f) << c.stepHeight;
            // A blocked capsule has its side at the step's face, so the feet stop 0.3 m short of x
            // = 1. The next check allows a gap of at most 0.03 m, enough for the 0.02 m skin, so
            // stopping much too early fails as well.
            EXPECT_LE(feet.x, 1.0f - 0.3f) << c.stepHeight;
            EXPECT_GT(feet.x, 1.0f - 0.3f - 0.03f) << c.stepHeight;
        }
        EXPECT_TRUE(mover.IsGrounded()) << c.stepHeight;
    }
}

// A beam across the way, its underside this high above the floor: a capsule 1.8 tall
// walks under it whenever it fits, though its step lift (0.3) would catch the edge.
TEST(Character, WalksUnderABeamItFitsUnderWhateverTheClearance) {
    struct Case {
        float underside;
        bool passes;
    };
    // 1.7 is lower than the capsule and must block. 1.83 leaves 0.03 m, just over the skin width.
    // Up to 2.1 the gap is no more than the 0.3 m lift, and 2.3 leaves room for the lift too.
    // Eighty frames ask for 4 m, well past the beam's far side at 2.5.
    for (const Case c : {Case{1.7f, false}, Case{1.83f, true}, Case{1.9f, true}, Case{2.0f, true}, Case{2.1f, true},
                         Case{2.3f, true}}) {
        Scene scene;
        scene.world.CreateCollider(BoxDesc({2, c.underside + 0.25f, 0}, {0.5f, 0.25f, 2}));  // x from 1.5 to 2.5
        CharacterMover mover(scene.world, Scene::Hero({0, 0.01f, 0}));
        scene.Walk(mover, {0.05f, 0, 0}, 80);
        const Vector3 feet = mover.Position();
        if (c.passes) {
            EXPECT_NEAR(feet.x, 4.0f, 0.01f) << c.underside;
        } else {
            // The bound is the beam's edge, not the edge less the radius, because the rounded top
            // fits partly under it: with the underside at 1.7, the upper cap's centre at 1.5 can
            // come within sqrt(0.3² - 0.2²), about 0.22 m, of the edge.
            EXPECT_LT(feet.x, 1.5f) << c.underside;
        }
        // Checked in both outcomes, so that a hero left hanging at its lifted height is caught
        // even when its x is right.
        EXPECT_NEAR(feet.y, 0.0f, 0.03f) << c.underside;
    }
}

TEST(Character, WalksDownAStepStayingGrounded) {
    Scene scene;
    PhysicsWorld& world = scene.world;
    world.CreateCollider(BoxDesc({3, 0.1f, 0}, {2, 0.1f, 2}));  // top at 0.2 from x = 1 to 5
    CharacterMover mover(world, Scene::Hero({2, 0.21f, 0}));
    // One pulled frame settles the hero onto the box, so the loop starts grounded. Forty moves of
    // 0.05 m then take it from x = 2 to 0, over the edge at x = 1.
    scene.Walk(mover, {0, 0, 0}, 1);
    for (int i = 0; i < 40; ++i) {
        mover.Move({-0.05f, 0, 0});  // no pull down: the step down is the mover's own doing
        world.Step(0.02f);
        // Asserted after every move, since a brief loss of ground at the edge would be gone by the
        // end of the walk.
        ASSERT_TRUE(mover.IsGrounded()) << "frame " << i << " at x = " << mover.Position().x;
    }
    EXPECT_NEAR(mover.Position().y, 0.0f, 0.03f);
}

TEST(Character, WalksUpGentleSlopesOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{20, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
        Scene scene;
        scene.AddRamp(c.degrees);
        CharacterMover mover(scene.world, Scene::Hero({0, 0.01f, 0}));
        scene.Walk(mover, {0.05f, 0, 0}, 100);
        const Vector3 feet = mover.Position();
        if (c.climbs) {
            // Five metres of walking, part of it up the ramp.
            EXPECT_GT(feet.x, 2.5f) << c.degrees;
            // The lower cap's centre is 0.32 / cos(a) straight above the surface, and the feet are
            // 0.3 below that centre. At 20 degrees this puts them about 0.04 m above the ramp line
            // at feet.x, and at 40 degrees about 0.12 m.
            const float a = c.degrees * Mathf::DEG2RAD;
            // Resting on the ramp, the capsule centre is radius + skin off the surface.
            EXPECT_NEAR(feet.y, (feet.x - 1) * std::tan(a) + 0.32f / std::cos(a) - 0.3f, 0.03f) << c.degrees;
            EXPECT_TRUE(mover.IsGrounded()) << c.degrees;
        } else {
            EXPECT_LT(feet.x, 1.0f) << c.degrees;
            EXPECT_NEAR(feet.y, 0.0f, 0.03f) << c.degrees;
        }
    }
}

TEST(Character, SlidesAlongWallsAndNeverPassesThem) {
    Scene scene;
    PhysicsWorld& world = scene.world;
    world.CreateCollider(BoxDesc({2.25f, 1, 0}, {0.25f, 2, 10}));  // face at x = 2
    CharacterMover mover(world, Scene::Hero({0, 0.01f, 0}));
    // Both axes ask for 5 m. The wall ends the x part at 2 - 0.3 = 1.7, while the z part has to
    // arrive in full.
    scene.Walk(mover, {0.05f, 0, 0.05f}, 100);
    const Vector3 feet = mover.Position();
    EXPECT_LE(feet.x, 2 - 0.3f);
    EXPECT_GT(feet.x, 2 - 0.3f - 0.03f);
    EXPECT_NEAR(feet.z, 5.0f, 0.05f) << "slides at full speed along the wall";

    // A thin wall and moves far longer than it is thick.
    world.CreateCollider(BoxDesc({0, 1, 7.025f}, {5, 2, 0.025f}));
    // The hero starts near z = 5 and the wall's near face is at 7, so the feet may go no further
    // than 6.7. The first 1.5 m move ends at 6.5 without contact, which is why sides is expected
    // only from the second move on. Each move is 30 times the wall's 0.05 m thickness.
    for (int i = 0; i < 5; ++i) {
        const CharacterMoveResult result = mover.Move({0, -PULL_DOWN, 1.5f});
        EXPECT_LE(mover.Position().z, 7 - 0.3f);
        if (i > 0) {
            EXPECT_TRUE(result.sides);
        }
    }
}

TEST(Character, GroundedMeansStandingOnSomething) {
    Scene scene;
    PhysicsWorld& world = scene.world;
    // Starts 0.05 m above the floor: near it, but not grounded until a move has found the floor.
    // The 0.1 m pull that follows is more than enough to close the gap.
    CharacterMover mover(world, Scene::Hero({0, 0.05f, 0}));
    EXPECT_FALSE(mover.IsGrounded());
    EXPECT_TRUE(mover.Move({0, -PULL_DOWN, 0}).below);
    EXPECT_TRUE(mover.IsGrounded());
    EXPECT_TRUE(mover.Move({0.1f, 0, 0}).below) << "walking on flat ground needs no pull down";
    EXPECT_TRUE(mover.IsGrounded());

    mover.Move({0, 0.5f, 0});  // a jump
    EXPECT_FALSE(mover.IsGrounded());
    EXPECT_NEAR(mover.Position().y, 0.5f, 0.03f);
    // Falling 0.5 m at 0.1 m per move takes about five moves; the limit of 20 ends the loop if the
    // hero does not land.
    int frames = 0;
    while (!mover.IsGrounded() && frames++ < 20) mover.Move({0, -PULL_DOWN, 0});
    EXPECT_TRUE(mover.IsGrounded());
    EXPECT_NEAR(mover.Position().y, 0.0f, 0.03f);

    // Under a ceiling 2.2 m up, a jump stops 0.4 m high.
    const ColliderHandle ceiling = world.CreateCollider(BoxDesc({0, 2.7f, 0}, {2, 0.5f, 2}));
    // Asks for 1 m, but the head at 1.8 has only 0.4 m before the underside at 2.2.
    const CharacterMoveResult bump = mover.Move({0, 1, 0});
    EXPECT_TRUE(bump.above);
    EXPECT_NEAR(mover.Position().y, 0.4f, 0.03f);
    // The ceiling fills y from 2.2 to 3.2, so it has to go before the hero is placed with its feet
    // at 3, or the two would overlap.
    world.DestroyCollider(ceiling);

    mover.SetPosition({0, 3, 0});
    EXPECT_FALSE(mover.IsGrounded());
    mover.Move({0, -PULL_DOWN, 0});
    EXPECT_FALSE(mover.IsGrounded());
    // With nothing in reach the whole displacement is applied, 3 - 0.1 = 2.9, hence a tolerance
    // far tighter than for resting heights.
    EXPECT_NEAR(mover.Position().y, 2.9f, 1e-4f);
}

TEST(Character, IsPushedOutOfWhatMovedIntoIt) {
    Scene scene;
    PhysicsWorld& world = scene.world;
    CharacterMover mover(world, Scene::Hero({0, 0.01f, 0}));
    scene.Walk(mover, {0, 0, 0}, 1);
    // A kinematic wall whose face lands 0.1 m inside the capsule (whose side is at x = 0.3).
    world.CreateCollider(BoxDesc({0.7f, 1, 0}, {0.5f, 1, 1}, Motion::Kinematic));
    // The move has no horizontal part, so any change in x comes from being pushed out. The face is
    // at 0.7 - 0.5 = 0.2, so the feet should end close to x = -0.1.
    mover.Move({0, -PULL_DOWN, 0});
    EXPECT_LE(mover.Position().x + 0.3f, 0.2f + 1e-3f) << "still inside the wall";
    EXPECT_GT(mover.Position().x + 0.3f, 0.2f - 0.01f) << "pushed further than needed";
    EXPECT_NEAR(mover.Position().y, 0.0f, 0.03f);
}

TEST(Character, AFallingBodyLandsOnTheMover) {
    Scene scene;
    PhysicsWorld& world = scene.world;
    CharacterMover mover(world, Scene::Hero({0, 0.01f, 0}));
    scene.Walk(mover, {0, 0, 0}, 1);
    const Vector3 feet = mover.Position();
    const ColliderHandle block = world.CreateCollider(BoxDesc({0, 4, 0}, {0.2f, 0.2f, 0.2f}, Motion::Dynamic));
    // The huge start value makes the upper bound below fail if the block is not once seen over the
    // hero.
    float lowestAbove = 1e9f;  // lowest bottom of the block while it is over the capsule
    for (int i = 0; i < 100; ++i) {
        mover.Move({0, -PULL_DOWN, 0});
        world.Step(0.02f);
        const Vector3 p = world.GetPosition(block);
        // Samples count only while the block is within 0.1 m of the hero's axis: it may slide off
        // the rounded head, and its height while dropping alongside would say nothing about the
        // landing.
        if (std::hypot(p.x - feet.x, p.z - feet.z) < 0.1f) lowestAbove = std::min(lowestAbove, p.y - 0.2f);
    }
    EXPECT_GT(lowestAbove, feet.y + 1.8f - 0.03f) << "the block went into the hero";
    EXPECT_LT(lowestAbove, feet.y + 1.8f + 0.05f) << "the block never reached the hero";
    ExpectNear(mover.Position(), feet, 1e-3f);
}

TEST(Character, DynamicBodiesStopItWithoutBeingPushed) {
    Scene scene;
    PhysicsWorld& world = scene.world;
    const ColliderHandle crate = world.CreateCollider(BoxDesc({2, 0.4f, 0}, {0.4f, 0.4f, 0.4f}, Motion::Dynamic));
    CharacterMover mover(world, Scene::Hero({0, 0.01f, 0}));
    scene.Walk(mover, {0, 0, 0}, 25);
    // The first 25 frames let the crate come to rest. These 80 ask for 4 m, far beyond the crate's
    // near face at 1.6, and its top at 0.8 is too high to step onto.
    scene.Walk(mover, {0.05f, 0, 0}, 80);
    EXPECT_LE(mover.Position().x, 2 - 0.4f - 0.3f);
    EXPECT_NEAR(world.GetPosition(crate).x, 2.0f, 0.01f);
}

TEST(Character, TriggersSeeTheMoverButNeverStopIt) {
    Scene scene;
    PhysicsWorld& world = scene.world;
    ColliderDesc sensor = BoxDesc({2, 1, 0}, {0.5f, 1, 1});
    sensor.isTrigger = true;
    const ColliderHandle trigger = world.CreateCollider(sensor);
    CharacterMover mover(world, Scene::Hero({0, 0.01f, 0}));
    int enters = 0, exits = 0;
    // The sensor spans x from 1.5 to 2.5, so with its 0.3 m radius the capsule overlaps it from
    // about x = 1.2 to 2.8. That lasts some 32 frames, yet must give a single enter and a single
    // exit. Events are read after each step so that none is missed or counted twice.
    for (int i = 0; i < 100; ++i) {
        mover.Move({0.05f, -PULL_DOWN, 0});
        world.Step(0.02f);
        for (const TriggerEvent& e : world.TriggerEvents()) {
            EXPECT_EQ(e.trigger, trigger);
            EXPECT_EQ(e.other, mover.Collider());
            EXPECT_EQ(e.otherUserId, 5u);
            enters += e.phase == TriggerPhase::Enter;
            exits += e.phase == TriggerPhase::Exit;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_NEAR(mover.Position().x, 5.0f, 0.01f);
}

// A move repeated frame after frame (a character standing still) gives the same answer only while
// nothing it reached has changed: each change to what holds the mover up, and anything that comes
// into its way, is seen at the very next move.
TEST(Character, RepeatedMovesSeeEveryChangeToWhatTheyMet) {
    enum class Then { Stays, Falls, IsPushed };
    struct Case {
        const char* change;
        // The floor handle is passed by reference because some changes destroy the floor and store
        // the handle of its replacement.
        std::function<void(PhysicsWorld&, ColliderHandle& floor, ColliderHandle wall)> apply;
        Then then;
    };
    const Case cases[] = {
        {"nothing", [](PhysicsWorld&, ColliderHandle&, ColliderHandle) {}, Then::Stays},
        {"the floor recreated as it was",
         [](PhysicsWorld& w, ColliderHandle& floor, ColliderHandle) {
             w.DestroyCollider(floor);
             floor = AddFloor(w);
         },
         Then::Stays},
        {"the floor lowered",
         [](PhysicsWorld& w, ColliderHandle& floor, ColliderHandle) {
             // The floor is 0.5 thick on each side of its centre, so a centre at -0.7 puts its top
             // at -0.2, which leaves room for the full 0.1 m pull.
             w.SetPose(floor, {0, -0.7f, 0}, Quaternion::Identity());
         },
         Then::Falls},
        {"the floor moved kinematically",
         [](PhysicsWorld& w, ColliderHandle& floor, ColliderHandle) {
             w.SetMotion(floor, Motion::Kinematic);
             w.MoveKinematic(floor, {0, -0.7f, 0}, Quaternion::Identity());
         },
         Then::Falls},
        {"the floor thinner",
         [](PhysicsWorld& w, ColliderHandle& floor, ColliderHandle) {
             // The centre stays at -0.5, so a half height of 0.3 lowers the top to -0.2.
             w.SetShape(floor, ShapeDesc::Box({50, 0.3f, 50}));
         },
         Then::Falls},
        {"the floor disabled",
         [](PhysicsWorld& w, ColliderHandle& floor, ColliderHandle) { w.SetEnabled(floor, false); }, Then::Falls},
        {"the floor a trigger",
         [](PhysicsWorld& w, ColliderHandle& floor, ColliderHandle) { w.SetTrigger(floor, true); }, Then::Falls},
        {"the floor on a layer it does not meet",
         [](PhysicsWorld& w, ColliderHandle& floor, ColliderHandle) {
             w.SetLayerCollision(0, 3, false);
             w.SetLayer(floor, 3);
         },
         Then::Falls},
        {"its layer no longer meeting the floor's",
         [](PhysicsWorld& w, ColliderHandle&, ColliderHandle) { w.SetLayerCollision(0, 0, false); }, Then::Falls},
        {"the floor replaced by a lower one",
         [](PhysicsWorld& w, ColliderHandle& floor, ColliderHandle) {
             w.DestroyCollider(floor);
             floor = AddFloor(w, -0.2f);
         },
         Then::Falls},
        {"a wall moved into it",
         [](PhysicsWorld& w, ColliderHandle&, ColliderHandle wall) {
             // Puts the wall's face at x = 0.25, 0.05 m inside the capsule's side at 0.3.
             w.SetPose(wall, {0.75f, 1, 0}, Quaternion::Identity());
         },
         Then::IsPushed},
        {"a wall made in it",
         [](PhysicsWorld& w, ColliderHandle&, ColliderHandle) {
             w.CreateCollider(BoxDesc({0.75f, 1, 0}, {0.5f, 1, 1}));
         },
         Then::IsPushed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        PhysicsWorld world;
        ColliderHandle floor = AddFloor(world);
        // Its face is at x = 2.5, out of the standing hero's reach until a case moves it.
        const ColliderHandle wall = world.CreateCollider(BoxDesc({3, 1, 0}, {0.5f, 1, 1}, Motion::Kinematic));
        CharacterMover mover(world, Scene::Hero({0, 0.01f, 0}));
        for (int i = 0; i < 30; ++i) {  // settled: the same move from the same place, frame after frame
            mover.Move({0, -PULL_DOWN, 0});
            world.Step(0.02f);
        }
        const Vector3 before = mover.Position();
        c.apply(world, floor, wall);
        // No world step comes between the change and this move, so the mover has to notice the
        // change by itself.
        mover.Move({0, -PULL_DOWN, 0});
        const Vector3 after = mover.Position();
        switch (c.then) {
            case Then::Stays:
                // Exact equality, not a tolerance: even tiny drift from frame to frame would fail.
                EXPECT_EQ(after, before);
                EXPECT_TRUE(mover.IsGrounded());
                break;
            case Then::Falls: EXPECT_LT(after.y, before.y - 0.05f); break;
            case Then::IsPushed: EXPECT_LT(after.x, before.x - 0.01f); break;
        }
    }
}
