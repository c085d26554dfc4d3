// The models' poses: every state the game drives shows as its own pose, clocks move
// them, and the models stand where the physics puts the characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/actors/rigs/EnemyRig.h"
#include "game/actors/rigs/FinishOnlyMachine.h"
#include "game/actors/rigs/HeroRig.h"
#include "game/actors/rigs/PrincessRig.h"
#include "game/actors/rigs/RigColors.h"
#include "platform/core/Geometry.h"

namespace rigtest {
namespace {

using engine::AnimatorRigDef;
using engine::AnimatorState;
using engine::RigPart;

std::vector<RigPart> Pose(const AnimatorRigDef& rig, AnimatorState state, float t, float n) {
    std::vector<RigPart> parts;
    rig.model.pose({state, t, n}, parts);
    return parts;
}

// Axis-aligned bounds of a unit shape placed by `m` (each shape spans the unit cube about its origin).
engine::Bounds PlacedBounds(const engine::Matrix4x4& m) {
    engine::Bounds b;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 p =
            m.MultiplyPoint3x4({corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f});
        if (corner == 0)
            b = engine::Bounds(p, {0, 0, 0});
        else
            b.Encapsulate(p);
    }
    return b;
}

// Largest difference between two poses' matrices (and a large one when the parts differ in number).
float Difference(const std::vector<RigPart>& a, const std::vector<RigPart>& b) {
    if (a.size() != b.size()) return 1e9f;
    float d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t k = 0; k < 16; ++k) d = std::max(d, std::fabs(a[i].local.m[k] - b[i].local.m[k]));
    return d;
}

engine::Bounds BoundsOf(const std::vector<RigPart>& parts) {
    engine::Bounds all;
    for (size_t i = 0; i < parts.size(); ++i) {
        const engine::Bounds b = PlacedBounds(parts[i].local);
        if (i == 0)
            all = b;
        else
            all.Encapsulate(b);
    }
    return all;
}

int CountColoured(const std::vector<RigPart>& parts, const engine::Color& c) {
    return static_cast<int>(std::count_if(parts.begin(), parts.end(), [&](const RigPart& p) { return p.color == c; }));
}

// Height of the lower of the hero's hands (the small skin-coloured spheres).
float LowestHand(const std::vector<RigPart>& parts) {
    float lowest = 1e9f;
    for (const RigPart& p : parts) {
        const bool hand = p.shape == engine::PartShape::Sphere && p.color == RigColors::SKIN &&
                          p.local.MultiplyVector({1, 0, 0}).Magnitude() < 0.2f;
        if (hand) lowest = std::min(lowest, p.local.MultiplyPoint3x4({0, 0, 0}).y);
    }
    return lowest;
}

constexpr AnimatorState HERO_STATES[] = {HeroState::Idle,    HeroState::Walk,      HeroState::LowJump,
                                         HeroState::Fall,    HeroState::CloseFall, HeroState::Stuck,
                                         HeroState::Finish0, HeroState::Finish1,   HeroState::Attack};
static_assert(std::size(HERO_STATES) == 9, "every state of the hero");

// The name of a state of `rig`, for messages.
const char* Name(const AnimatorRigDef& rig, AnimatorState s) { return rig.StateInfo(s).name; }

TEST(RigPose, EveryHeroStateHasAPoseOfItsOwn) {
    for (float n : {0.3f, 0.7f}) {
        const float t = n;  // one second or less into each state
        for (AnimatorState a : HERO_STATES) {
            for (AnimatorState b : HERO_STATES) {
                if (a == b) continue;
                EXPECT_GT(Difference(Pose(HeroRig(), a, t, n), Pose(HeroRig(), b, t, n)), 0.02f)
                    << Name(HeroRig(), a) << " looks like " << Name(HeroRig(), b) << " at " << n;
            }
        }
    }
}

TEST(RigPose, ClocksMoveThePoses) {
    struct Case {
        const AnimatorRigDef& rig;
        AnimatorState state;
    };
    const Case moving[] = {{HeroRig(), HeroState::Walk},
                           {HeroRig(), HeroState::Fall},
                           {HeroRig(), HeroState::Stuck},
                           {HeroRig(), HeroState::Finish0},
                           {HeroRig(), HeroState::Finish1},
                           {HeroRig(), HeroState::Attack},
                           {HeroRig(), HeroState::CloseFall},
                           {EnemyRig(), FinishOnlyState::Finish},
                           {PrincessRig(), FinishOnlyState::Finish},
                           {EnemyRig(), FinishOnlyState::Idle}};
    for (const Case& c : moving) {
        EXPECT_GT(Difference(Pose(c.rig, c.state, 0.2f, 0.2f), Pose(c.rig, c.state, 0.45f, 0.45f)), 0.02f)
            << c.rig.name << " " << Name(c.rig, c.state);
    }
    // A loop comes back to where it started.
    EXPECT_LT(Difference(Pose(HeroRig(), HeroState::Walk, 0.5f, 0.0f), Pose(HeroRig(), HeroState::Walk, 0.5f, 0.9999f)),
              0.01f);
}

TEST(RigPose, ModelsStandOnTheirOriginAtTheCharactersHeight) {
    struct Case {
        const AnimatorRigDef& rig;
        float height;  // units, roughly
    };
    for (const Case& c : {Case{HeroRig(), 1.6f}, Case{EnemyRig(), 2.1f}, Case{PrincessRig(), 1.5f}}) {
        const engine::Bounds b = BoundsOf(Pose(c.rig, c.rig.entry, 0.0f, 0.0f));
        EXPECT_NEAR(b.Min().y, 0.0f, 0.05f) << c.rig.name;
        EXPECT_NEAR(b.Max().y, c.height, 0.15f) << c.rig.name;
        EXPECT_LT(std::fabs(b.center.x), 0.1f) << c.rig.name;
    }
}

TEST(RigPose, WhatOnlySomeStatesShow) {
    // The sword comes out for the attack only.
    for (AnimatorState s : HERO_STATES) {
        EXPECT_EQ(CountColoured(Pose(HeroRig(), s, 0.5f, 0.5f), RigColors::BLADE), s == HeroState::Attack ? 1 : 0)
            << Name(HeroRig(), s);
    }
    // The finish jump lifts the hero; the fall flings his hands up above his shoulders.
    EXPECT_GT(BoundsOf(Pose(HeroRig(), HeroState::Finish0, 0.5f, 0.5f)).Min().y, 0.15f);
    EXPECT_GT(LowestHand(Pose(HeroRig(), HeroState::Fall, 0.2f, 0.2f)), 1.3f);
    EXPECT_LT(LowestHand(Pose(HeroRig(), HeroState::Idle, 0.2f, 0.2f)), 0.8f);
    // The defeated enemy ends on his back: no higher than a lying body.
    EXPECT_LT(BoundsOf(Pose(EnemyRig(), FinishOnlyState::Finish, 1.0f, 1.0f)).Max().y, 0.9f);
    // The freed princess jumps for joy with her arms up.
    EXPECT_GT(BoundsOf(Pose(PrincessRig(), FinishOnlyState::Finish, 0.5f, 0.5f)).Max().y,
              BoundsOf(Pose(PrincessRig(), FinishOnlyState::Idle, 0.5f, 0.5f)).Max().y + 0.2f);
}

TEST(RigPose, TheCageSurroundsItsOrigin) {
    ASSERT_EQ(PrincessRig().model.attachments.size(), 1u);
    const engine::RigAttachment& attachment = PrincessRig().model.attachments[0];
    EXPECT_EQ(attachment.child, CAGE_CHILD);
    std::vector<RigPart> cage;
    attachment.pose({FinishOnlyState::Idle, 0.0f, 0.0f}, cage);
    int bars = 0;
    for (const RigPart& p : cage) {
        const engine::Vector3 centre = p.local.MultiplyPoint3x4({0, 0, 0});
        if (p.local.At(1, 1) > 1.5f) {  // an upright bar, almost two units tall
            ++bars;
            EXPECT_NEAR(std::hypot(centre.x, centre.z), 0.55f, 1e-4f);
        }
        EXPECT_EQ(p.color, RigColors::CAGE);
    }
    EXPECT_EQ(bars, 10);
    const engine::Bounds b = BoundsOf(cage);
    EXPECT_NEAR(b.Min().y, -1.0f, 0.05f);
    EXPECT_GT(b.extents.x, 0.55f);  // room for the princess inside
}

}  // namespace
}  // namespace rigtest
