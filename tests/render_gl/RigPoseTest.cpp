// The models' poses: every state the game drives shows as its own pose, clocks move
// them, and the models stand where the physics puts the characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/RigPose.h"

namespace rendergl {
namespace {

using engine::AnimatorRig;
using engine::AnimatorState;
using engine::gl::RigPart;

std::vector<RigPart> Pose(AnimatorRig rig, AnimatorState state, float t, float n) {
    std::vector<RigPart> parts;
    engine::gl::PoseRig(rig, state, t, n, parts);
    return parts;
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
        const engine::Bounds b =
            engine::gl::TransformBounds(parts[i].local, engine::gl::ShapeMesh(parts[i].shape)->bounds);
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
        const bool hand = p.shape == engine::gl::PartShape::Sphere && p.color == engine::gl::RigColors::SKIN &&
                          p.local.MultiplyVector({1, 0, 0}).Magnitude() < 0.2f;
        if (hand) lowest = std::min(lowest, p.local.MultiplyPoint3x4({0, 0, 0}).y);
    }
    return lowest;
}

constexpr AnimatorState HERO_STATES[] = {AnimatorState::Idle,    AnimatorState::Walk,      AnimatorState::LowJump,
                                         AnimatorState::Fall,    AnimatorState::CloseFall, AnimatorState::Stuck,
                                         AnimatorState::Finish0, AnimatorState::Finish1,   AnimatorState::Attack};

TEST(RigPose, EveryHeroStateHasAPoseOfItsOwn) {
    for (float n : {0.3f, 0.7f}) {
        const float t = n;  // one second or less into each state
        for (AnimatorState a : HERO_STATES) {
            for (AnimatorState b : HERO_STATES) {
                if (a == b) continue;
                EXPECT_GT(Difference(Pose(AnimatorRig::Hero, a, t, n), Pose(AnimatorRig::Hero, b, t, n)), 0.02f)
                    << engine::GetAnimatorStateInfo(a).name << " looks like " << engine::GetAnimatorStateInfo(b).name
                    << " at " << n;
            }
        }
    }
}

TEST(RigPose, ClocksMoveThePoses) {
    struct Case {
        AnimatorRig rig;
        AnimatorState state;
    };
    const Case moving[] = {{AnimatorRig::Hero, AnimatorState::Walk},       {AnimatorRig::Hero, AnimatorState::Fall},
                           {AnimatorRig::Hero, AnimatorState::Stuck},      {AnimatorRig::Hero, AnimatorState::Finish0},
                           {AnimatorRig::Hero, AnimatorState::Finish1},    {AnimatorRig::Hero, AnimatorState::Attack},
                           {AnimatorRig::Hero, AnimatorState::CloseFall},  {AnimatorRig::Enemy, AnimatorState::Finish},
                           {AnimatorRig::Princess, AnimatorState::Finish}, {AnimatorRig::Enemy, AnimatorState::Idle}};
    for (const Case& c : moving) {
        EXPECT_GT(Difference(Pose(c.rig, c.state, 0.2f, 0.2f), Pose(c.rig, c.state, 0.45f, 0.45f)), 0.02f)
            << engine::AnimatorRigName(c.rig) << " " << engine::GetAnimatorStateInfo(c.state).name;
    }
    // A loop comes back to where it started.
    EXPECT_LT(Difference(Pose(AnimatorRig::Hero, AnimatorState::Walk, 0.5f, 0.0f),
                         Pose(AnimatorRig::Hero, AnimatorState::Walk, 0.5f, 0.9999f)),
              0.01f);
}

TEST(RigPose, ModelsStandOnTheirOriginAtTheCharactersHeight) {
    struct Case {
        AnimatorRig rig;
        float height;  // units, roughly
    };
    for (const Case& c :
         {Case{AnimatorRig::Hero, 1.6f}, Case{AnimatorRig::Enemy, 2.1f}, Case{AnimatorRig::Princess, 1.5f}}) {
        const engine::Bounds b = BoundsOf(Pose(c.rig, AnimatorState::Idle, 0.0f, 0.0f));
        EXPECT_NEAR(b.Min().y, 0.0f, 0.05f) << engine::AnimatorRigName(c.rig);
        EXPECT_NEAR(b.Max().y, c.height, 0.15f) << engine::AnimatorRigName(c.rig);
        EXPECT_LT(std::fabs(b.center.x), 0.1f) << engine::AnimatorRigName(c.rig);
    }
}

TEST(RigPose, WhatOnlySomeStatesShow) {
    // The sword comes out for the attack only.
    for (AnimatorState s : HERO_STATES) {
        EXPECT_EQ(CountColoured(Pose(AnimatorRig::Hero, s, 0.5f, 0.5f), engine::gl::RigColors::BLADE),
                  s == AnimatorState::Attack ? 1 : 0)
            << engine::GetAnimatorStateInfo(s).name;
    }
    // The finish jump lifts the hero; the fall flings his hands up above his shoulders.
    EXPECT_GT(BoundsOf(Pose(AnimatorRig::Hero, AnimatorState::Finish0, 0.5f, 0.5f)).Min().y, 0.15f);
    EXPECT_GT(LowestHand(Pose(AnimatorRig::Hero, AnimatorState::Fall, 0.2f, 0.2f)), 1.3f);
    EXPECT_LT(LowestHand(Pose(AnimatorRig::Hero, AnimatorState::Idle, 0.2f, 0.2f)), 0.8f);
    // The defeated enemy ends on his back: no higher than a lying body.
    EXPECT_LT(BoundsOf(Pose(AnimatorRig::Enemy, AnimatorState::Finish, 1.0f, 1.0f)).Max().y, 0.9f);
    // The freed princess jumps for joy with her arms up.
    EXPECT_GT(BoundsOf(Pose(AnimatorRig::Princess, AnimatorState::Finish, 0.5f, 0.5f)).Max().y,
              BoundsOf(Pose(AnimatorRig::Princess, AnimatorState::Idle, 0.5f, 0.5f)).Max().y + 0.2f);
}

TEST(RigPose, TheCageSurroundsItsOrigin) {
    std::vector<RigPart> cage;
    engine::gl::PoseCage(cage);
    int bars = 0;
    for (const RigPart& p : cage) {
        const engine::Vector3 centre = p.local.MultiplyPoint3x4({0, 0, 0});
        if (p.local.At(1, 1) > 1.5f) {  // an upright bar, almost two units tall
            ++bars;
            EXPECT_NEAR(std::hypot(centre.x, centre.z), 0.55f, 1e-4f);
        }
        EXPECT_EQ(p.color, engine::gl::RigColors::CAGE);
    }
    EXPECT_EQ(bars, 10);
    const engine::Bounds b = BoundsOf(cage);
    EXPECT_NEAR(b.Min().y, -1.0f, 0.05f);
    EXPECT_GT(b.extents.x, 0.55f);  // room for the princess inside
}

}  // namespace
}  // namespace rendergl
