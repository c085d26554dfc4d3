#pragma once
// The joint angles the game's humanoid models are posed by, the easing curves
// their poses share, the frame their whole body moves in and the pose function
// made of a rig's joint angles and model. Angles in degrees; a model faces +z of
// its object, left is -x and right is +x (seen from behind).

#include <cmath>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Vector3.h"
#include "platform/render/RigPartBuilder.h"

namespace Humanoid {

inline constexpr float TAU = 2.0f * engine::Mathf::PI;

// Sign of each side's x: left, right.
inline constexpr float SIDE[2] = {-1.0f, 1.0f};

// The joint angles of a humanoid; positive swing is forward, positive raise outward.
struct Joints {
    float legSwing[2] = {0, 0};  // left, right: forward swing of each leg
    float armSwing[2] = {0, 0};  // forward swing of each arm (180: straight up)
    float armRaise[2] = {0, 0};  // sideways lift of each arm away from the body
    float torsoPitch = 0;        // forward lean
    float torsoRoll = 0;         // sideways sway
    float headYaw = 0;           // turning the head
    float headPitch = 0;         // nodding down
    float bodyLift = 0;          // units the whole body rises
    float bodyYaw = 0;           // turning the whole body about its feet
    float bodyPitch = 0;         // the whole body tipping about its feet (negative: backwards)
    bool sword = false;          // the hero holds his sword
};

// Smoothstep of t clamped to 0..1.
inline float Smooth(float t) {
    t = engine::Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// 0 at the ends, 1 in the middle of 0..1.
inline float Arc(float t) { return std::sin(engine::Mathf::PI * engine::Mathf::Clamp01(t)); }

// The Euler angles of a limb joint on `side` (0 left, 1 right) from its swing and raise.
inline engine::Vector3 LimbEuler(float swing, float raise, int side) { return {-swing, 0.0f, raise * SIDE[side]}; }

// Enters the frame the whole body moves in: tipped and turned about the feet, then lifted.
inline void PushBody(const Joints& j, engine::RigPartBuilder& b) {
    b.Push({0.0f, 0.0f, 0.0f}, {j.bodyPitch, j.bodyYaw, 0.0f});
    b.Push({0.0f, j.bodyLift, 0.0f});
}

// Leaves the frame PushBody entered.
inline void PopBody(engine::RigPartBuilder& b) {
    b.Pop();
    b.Pop();
}

// A rig's pose function (RigModel.h) made of its joint angles at a moment (state,
// seconds in it, normalised time) and its model built on them (with the seconds).
template <Joints (*JOINTS)(engine::AnimatorState, float, float),
          void (*BUILD)(const Joints&, float, engine::RigPartBuilder&)>
void Pose(const engine::RigPoseInput& pose, std::vector<engine::RigPart>& out) {
    engine::RigPartBuilder b(out);
    BUILD(JOINTS(pose.state, pose.stateTime, pose.normalizedTime), pose.stateTime, b);
}

}  // namespace Humanoid
