/*
 * Poses a model in two steps: a function per rig turns the state and its clocks into joint angles,
 * and a matching builder hangs coloured shapes on a tree of joints using those angles. PoseBuilder
 * carries the tree as a matrix stack, so a shape's matrix is the product of the joints open when
 * it is added. PoseRig() picks the pair of functions for a rig, while PoseCage() places fixed
 * shapes directly. Both append to the caller's list and keep nothing between calls.
 */
#include "platform/render/gl/RigPose.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"

namespace engine::gl {

namespace {

using S = AnimatorState;
namespace C = RigColors;
// A full turn in radians, so sin(TAU * t / p) repeats every p seconds.
constexpr float TAU = 2.0f * Mathf::PI;

// Builds parts under a stack of joints (each a pivot point and a rotation in its parent's frame).
class PoseBuilder {
public:
    // The identity at the bottom is the object's own space. It must stay on the stack, because
    // Push() and Part() read the top without checking.
    explicit PoseBuilder(std::vector<RigPart>& out) : out_(out) { stack_.push_back(Matrix4x4::Identity()); }
    // Enters a joint at `pivot` turned by Euler angles in degrees (z, then x, then y).
    void Push(const Vector3& pivot, const Vector3& euler = {}) {
        // The parent's matrix goes on the left, so a child joint follows its parent. Scale stays
        // at one, so a joint never stretches what hangs from it.
        stack_.push_back(stack_.back() * Matrix4x4::TRS(pivot, Quaternion::Euler(euler), Vector3::One()));
    }
    // Each Push() needs one Pop(); a missing one would leave the following shapes attached to the
    // wrong joint.
    void Pop() { stack_.pop_back(); }
    // A shape centred at `centre` in the current joint's frame, `size` across, turned by `euler`.
    void Part(PartShape shape, const Vector3& centre, const Vector3& size, const Color& color,
              const Vector3& euler = {}) {
        // The size enters only this shape's matrix, so it does not reach shapes added later.
        out_.push_back({shape, stack_.back() * Matrix4x4::TRS(centre, Quaternion::Euler(euler), size), color});
    }

private:
    std::vector<RigPart>& out_;
    std::vector<Matrix4x4> stack_;
};

// The joint angles of a humanoid, in degrees; positive swing is forward, positive raise outward.
struct Joints {
    // Index 0 is left and 1 is right in these pairs, matching SIDE. Angles a state does not set
    // stay at zero, the limb hanging straight down.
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

// Eases from 0 to 1 with no speed at either end: 0.25 gives 0.156, 0.5 gives 0.5. Input outside
// 0..1 is clamped, so callers can pass n * 3 to finish early and then hold.
float Smooth(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
// 0 at the ends, 1 in the middle of 0..1.
float Arc(float t) { return std::sin(Mathf::PI * Mathf::Clamp01(t)); }

// Left is -x, right is +x (seen from behind, the hero facing +z).
constexpr float SIDE[2] = {-1.0f, 1.0f};

// Limbs hang along -y, so a forward swing needs a negative x angle: swing 90 carries (0, -1, 0) to
// (0, 0, 1). Multiplying the raise by SIDE mirrors it, so the same positive value lifts both arms
// outward.
Vector3 LimbEuler(float swing, float raise, int side) { return {-swing, 0.0f, raise * SIDE[side]}; }

// ---- hero -----------------------------------------------------------------------

Joints HeroJoints(AnimatorState state, float t, float n) {
    // `t` is seconds in the state and `n` its normalised time; action poses follow `n`, idle
    // follows `t`.
    Joints j;
    switch (state) {
        case S::Walk: {
            const float phase = TAU * n;  // one cycle: two steps
            // Each arm moves against the leg on its side: at n = 0.25 the left leg is 35 degrees
            // forward and the left arm 30 back.
            j.legSwing[0] = 35.0f * std::sin(phase);
            j.legSwing[1] = -j.legSwing[0];
            j.armSwing[0] = -30.0f * std::sin(phase);
            j.armSwing[1] = -j.armSwing[0];
            j.armRaise[0] = j.armRaise[1] = 6.0f;
            // Twice the leg frequency gives one rise per step: highest (+0.03) as the legs pass at
            // n = 0, lowest (-0.03) at full stride at n = 0.25.
            j.bodyLift = 0.03f * std::cos(2.0f * phase);
            j.torsoPitch = 6.0f;
            break;
        }
        case S::LowJump: {
            // Reaches 1 at n = 1/3 and stays there through the clamp in Smooth().
            const float k = Smooth(n * 3.0f);  // tuck in quickly, then hold
            j.legSwing[0] = 55.0f * k;
            j.legSwing[1] = -15.0f * k;
            j.armSwing[0] = j.armSwing[1] = 45.0f * k;
            j.armRaise[0] = j.armRaise[1] = 10.0f + 45.0f * k;
            j.torsoPitch = 12.0f * k;
            break;
        }
        case S::Fall: {
            const float phase = TAU * n;
            // Opposite signs on mirrored raises tip both arms towards the same side, so they sway
            // together; each stays between 130 and 170 degrees.
            j.armRaise[0] = 150.0f + 20.0f * std::sin(phase);
            j.armRaise[1] = 150.0f - 20.0f * std::sin(phase);
            j.legSwing[0] = 25.0f * std::sin(phase);
            j.legSwing[1] = -j.legSwing[0];
            j.torsoPitch = -10.0f;
            j.headPitch = -20.0f;
            break;
        }
        case S::CloseFall: {
            // Arc() is 0 at both ends, so the stumble starts and ends nearly upright and is
            // deepest at n = 0.5, with the torso at 40 degrees.
            const float k = Arc(n);  // stumble forward and recover
            j.torsoPitch = 40.0f * k;
            j.armSwing[0] = j.armSwing[1] = 75.0f * k;
            j.armRaise[0] = j.armRaise[1] = 8.0f + 20.0f * k;
            j.legSwing[0] = 30.0f * k;
            j.legSwing[1] = -20.0f * k;
            j.bodyLift = -0.12f * k;
            break;
        }
        case S::Stuck: {
            const float phase = TAU * n;
            j.headYaw = 25.0f * std::sin(phase);                     // shakes his head
            // Three small strokes for each shake of the head, around an arm raised to 150 degrees.
            j.armSwing[1] = 150.0f + 8.0f * std::sin(3.0f * phase);  // scratches his head
            j.armRaise[1] = 25.0f;
            j.armRaise[0] = 40.0f;  // the other hand on his hip
            j.armSwing[0] = -15.0f;
            j.bodyLift = 0.015f * std::sin(2.0f * phase);
            break;
        }
        case S::Finish0: {
            const float phase = TAU * n;
            j.bodyLift = 0.25f * Arc(n);  // jumps for joy
            // Equal signs here open and close the arms symmetrically, unlike the sway in Fall.
            j.armRaise[0] = j.armRaise[1] = 160.0f + 10.0f * std::sin(phase);
            j.legSwing[0] = 12.0f * Arc(n);
            j.legSwing[1] = -12.0f * Arc(n);
            j.headPitch = -10.0f;
            break;
        }
        case S::Finish1: {
            const float phase = TAU * n;
            j.bodyYaw = 30.0f * std::sin(phase);  // a little dance with a wave
            j.torsoRoll = 10.0f * std::sin(phase);
            // The right arm waves twice for each turn of the body.
            j.armRaise[1] = 150.0f + 20.0f * std::sin(2.0f * phase);
            j.armRaise[0] = 35.0f;
            j.armSwing[0] = -20.0f;
            j.legSwing[0] = 15.0f * std::sin(phase);
            j.legSwing[1] = -j.legSwing[0];
            break;
        }
        case S::Attack: {
            // Wind up over the head, chop down in front, hold, put the arm back.
            float swing;
            // Each piece starts at the angle where the previous one ends (190, then 60), so the
            // arm does not jump between them. Halfway through the chop, at n = 0.525, the swing is
            // 190 - 130 * 0.5 = 125 degrees.
            if (n < 0.45f)
                swing = 10.0f + 180.0f * Smooth(n / 0.45f);
            else if (n < 0.6f)
                swing = 190.0f - 130.0f * Smooth((n - 0.45f) / 0.15f);
            else if (n < 0.85f)
                swing = 60.0f;
            else
                swing = 60.0f * (1.0f - Smooth((n - 0.85f) / 0.15f));
            j.armSwing[1] = swing;
            j.armRaise[1] = 8.0f;
            j.armRaise[0] = 20.0f;
            j.armSwing[0] = 10.0f;
            // The lean covers the chop and the hold, and switches on and off without easing.
            j.torsoPitch = (n >= 0.45f && n < 0.85f) ? 15.0f : 0.0f;
            j.legSwing[0] = 20.0f;
            j.legSwing[1] = -15.0f;
            j.sword = true;
            break;
        }
        // States without a case above, such as Finish, land here too. It runs on seconds, so the
        // breathing rate does not depend on the length of the state.
        default: {  // Idle: breathing and a look around
            const float breath = std::sin(TAU * t / 2.0f);
            j.bodyLift = 0.01f * breath;
            j.armRaise[0] = j.armRaise[1] = 5.0f + 2.0f * breath;
            j.headYaw = 10.0f * std::sin(TAU * t / 4.0f);
            break;
        }
    }
    return j;
}

// Joints nest as feet, lift, then legs and torso, with the cape, head and arms under the torso. A
// lean therefore carries the upper body while the legs stay put. `t` is needed only for the cape,
// which moves in each state.
void BuildHero(const Joints& j, float t, PoseBuilder& b) {
    constexpr float HIP = 0.72f;
    // Turning and tipping happen about the origin between the feet. The lift is a separate joint
    // inside it, so it follows the tipped body's own up direction.
    b.Push({0.0f, 0.0f, 0.0f}, {j.bodyPitch, j.bodyYaw, 0.0f});
    b.Push({0.0f, j.bodyLift, 0.0f});
    for (int side = 0; side < 2; ++side) {
        b.Push({0.1f * SIDE[side], HIP, 0.0f}, LimbEuler(j.legSwing[side], 0.0f, side));
        b.Part(PartShape::Box, {0.0f, -0.33f, 0.0f}, {0.17f, 0.66f, 0.2f}, C::HERO_TROUSERS);
        // The sole reaches the ground with the leg straight: 0.72 - 0.67 - half of 0.1 = 0.
        b.Part(PartShape::Box, {0.0f, -0.67f, 0.04f}, {0.19f, 0.1f, 0.28f}, C::SHOES);
        b.Pop();
    }
    b.Push({0.0f, HIP, 0.0f}, {j.torsoPitch, 0.0f, j.torsoRoll});
    b.Part(PartShape::Box, {0.0f, 0.25f, 0.0f}, {0.46f, 0.5f, 0.28f}, C::HERO_SHIRT);
    b.Part(PartShape::Box, {0.0f, 0.04f, 0.0f}, {0.48f, 0.07f, 0.3f}, C::BELT);
    // The torso joint already turns the cape by the full lean, and half of it is taken back here.
    // With a lean of 40 and no sway the cape turns -28 in the torso's frame, 12 overall.
    const float capeSway = 6.0f * std::sin(TAU * t / 1.3f) + j.torsoPitch * 0.5f;
    b.Push({0.0f, 0.48f, -0.15f}, {-8.0f - capeSway, 0.0f, 0.0f});
    b.Part(PartShape::Box, {0.0f, -0.28f, 0.0f}, {0.42f, 0.58f, 0.03f}, C::HERO_CAPE);
    b.Pop();
    // The neck pivot is the top of the shirt box: centre 0.25 plus half of 0.5.
    b.Push({0.0f, 0.5f, 0.0f}, {j.headPitch, j.headYaw, 0.0f});
    b.Part(PartShape::Sphere, {0.0f, 0.18f, 0.0f}, {0.36f, 0.36f, 0.36f}, C::SKIN);
    b.Part(PartShape::Sphere, {0.0f, 0.26f, -0.03f}, {0.39f, 0.24f, 0.38f}, C::HERO_HAIR);
    for (int side = 0; side < 2; ++side) {
        b.Part(PartShape::Sphere, {0.07f * SIDE[side], 0.2f, 0.16f}, {0.055f, 0.07f, 0.05f}, C::EYES);
    }
    b.Pop();
    for (int side = 0; side < 2; ++side) {
        b.Push({0.3f * SIDE[side], 0.44f, 0.0f}, LimbEuler(j.armSwing[side], j.armRaise[side], side));
        b.Part(PartShape::Box, {0.0f, -0.22f, 0.0f}, {0.12f, 0.48f, 0.14f}, C::HERO_SHIRT);
        b.Part(PartShape::Sphere, {0.0f, -0.49f, 0.0f}, {0.13f, 0.13f, 0.13f}, C::SKIN);
        // The sword belongs to the right arm's joint and continues its line past the hand, from
        // -0.54 to -1.32, so the swing alone aims it.
        if (j.sword && side == 1) {
            b.Part(PartShape::Box, {0.0f, -0.52f, 0.0f}, {0.26f, 0.04f, 0.06f}, C::GOLD);  // cross guard
            b.Part(PartShape::Box, {0.0f, -0.93f, 0.0f}, {0.09f, 0.78f, 0.05f}, C::BLADE);
        }
        b.Pop();
    }
    // Closes the torso, the lift and the feet joints, in that order.
    b.Pop();
    b.Pop();
    b.Pop();
}

// ---- enemy ----------------------------------------------------------------------

Joints EnemyJoints(AnimatorState state, float t, float n) {
    // States other than Finish share the idle pose below.
    Joints j;
    const float sway = std::sin(TAU * t / 1.6f);
    if (state == S::Finish) {
        // Squaring keeps the start slow: n = 0.5 tips him only 22.5 degrees, n = 1 lays him flat
        // at 90.
        const float k = n * n;  // topples over backwards, faster and faster
        j.bodyPitch = -90.0f * k;
        // The doubled time completes the arm and head movement by n = 0.5, before most of the
        // fall.
        j.armRaise[0] = j.armRaise[1] = 20.0f + 120.0f * Smooth(n * 2.0f);
        j.headPitch = -25.0f * Smooth(n * 2.0f);
        return j;
    }
    j.torsoRoll = 4.0f * sway;
    j.armSwing[1] = 25.0f + 10.0f * sway;  // weighs his club
    j.armRaise[0] = j.armRaise[1] = 14.0f;
    // The periods of 1.6, 2 and 3 seconds differ, so the whole idle motion repeats only after 24
    // seconds.
    j.bodyLift = 0.015f * std::sin(TAU * t / 2.0f);
    j.headYaw = 12.0f * std::sin(TAU * t / 3.0f);
    return j;
}

// Uses the hero's joint layout with wider proportions and no cape. Tipping at the feet joint
// topples the whole figure as one piece.
void BuildEnemy(const Joints& j, PoseBuilder& b) {
    constexpr float HIP = 0.8f;
    b.Push({0.0f, 0.0f, 0.0f}, {j.bodyPitch, j.bodyYaw, 0.0f});
    b.Push({0.0f, j.bodyLift, 0.0f});
    for (int side = 0; side < 2; ++side) {
        b.Push({0.2f * SIDE[side], HIP, 0.0f}, LimbEuler(j.legSwing[side], 0.0f, side));
        b.Part(PartShape::Box, {0.0f, -0.38f, 0.0f}, {0.28f, 0.76f, 0.3f}, C::ENEMY_SKIN);
        b.Part(PartShape::Box, {0.0f, -0.76f, 0.05f}, {0.32f, 0.1f, 0.4f}, C::SHOES);
        b.Pop();
    }
    b.Push({0.0f, HIP, 0.0f}, {j.torsoPitch, 0.0f, j.torsoRoll});
    b.Part(PartShape::Box, {0.0f, 0.34f, 0.0f}, {0.82f, 0.7f, 0.5f}, C::ENEMY_TUNIC);
    b.Part(PartShape::Sphere, {0.0f, 0.45f, 0.12f}, {0.6f, 0.55f, 0.4f}, C::ENEMY_SKIN);  // belly
    b.Push({0.0f, 0.7f, 0.0f}, {j.headPitch, j.headYaw, 0.0f});
    b.Part(PartShape::Sphere, {0.0f, 0.25f, 0.0f}, {0.5f, 0.48f, 0.48f}, C::ENEMY_SKIN);
    for (int side = 0; side < 2; ++side) {
        b.Part(PartShape::Sphere, {0.1f * SIDE[side], 0.3f, 0.22f}, {0.08f, 0.06f, 0.05f}, C::ENEMY_EYES);
        // The angle is mirrored by side, so both horns lean outward.
        b.Part(PartShape::Cylinder, {0.2f * SIDE[side], 0.52f, 0.0f}, {0.08f, 0.26f, 0.08f}, C::HORN,
               {0.0f, 0.0f, -25.0f * SIDE[side]});
    }
    b.Pop();
    for (int side = 0; side < 2; ++side) {
        b.Push({0.5f * SIDE[side], 0.6f, 0.0f}, LimbEuler(j.armSwing[side], j.armRaise[side], side));
        b.Part(PartShape::Box, {0.0f, -0.3f, 0.0f}, {0.2f, 0.62f, 0.22f}, C::ENEMY_SKIN);
        b.Part(PartShape::Sphere, {0.0f, -0.64f, 0.0f}, {0.2f, 0.2f, 0.2f}, C::ENEMY_SKIN);
        if (side == 1) {  // a club held forward
            // Turning the cylinder 90 degrees about x lays its length along z, from 0.02 to 0.62
            // in front of the hand. The head overlaps that end, and both swing with the arm.
            b.Part(PartShape::Cylinder, {0.0f, -0.66f, 0.32f}, {0.1f, 0.6f, 0.1f}, C::CLUB, {90.0f, 0.0f, 0.0f});
            b.Part(PartShape::Sphere, {0.0f, -0.66f, 0.66f}, {0.24f, 0.24f, 0.3f}, C::CLUB);
        }
        b.Pop();
    }
    b.Pop();
    b.Pop();
    b.Pop();
}

// ---- princess -------------------------------------------------------------------

Joints PrincessJoints(AnimatorState state, float t, float n) {
    Joints j;
    if (state == S::Finish) {
        // The jump peaks at 0.3 when n = 0.5. From n = 1 she stays on the ground and the wave
        // takes over, driven by seconds because it has to go on after the normalised time is used
        // up.
        j.bodyLift = n < 1.0f ? 0.3f * Arc(n) : 0.0f;  // one jump, then waves on
        const float wave = n < 1.0f ? 0.0f : 15.0f * std::sin(TAU * t);
        // Arms are fully up by n = 0.5. The wave has opposite signs on mirrored arms, so both
        // swing to the same side.
        j.armRaise[0] = 150.0f * Smooth(n * 2.0f) + wave;
        j.armRaise[1] = 150.0f * Smooth(n * 2.0f) - wave;
        j.headPitch = -10.0f;
        return j;
    }
    // Idle in the cage: hands clasped, head down, a slow sway.
    j.armSwing[0] = j.armSwing[1] = 40.0f;
    // A negative raise turns the arms inwards, bringing the hands towards each other in front.
    j.armRaise[0] = j.armRaise[1] = -12.0f;
    j.torsoRoll = 3.0f * std::sin(TAU * t / 2.0f);
    j.headPitch = 12.0f;
    j.headYaw = 8.0f * std::sin(TAU * t / 5.0f);
    return j;
}

// Has no legs, so leg angles have no effect on this model. The skirt hangs from the lift joint,
// outside the torso, and stays still while the upper body sways.
void BuildPrincess(const Joints& j, PoseBuilder& b) {
    b.Push({0.0f, 0.0f, 0.0f}, {j.bodyPitch, j.bodyYaw, 0.0f});
    b.Push({0.0f, j.bodyLift, 0.0f});
    b.Part(PartShape::Cylinder, {0.0f, 0.36f, 0.0f}, {0.64f, 0.72f, 0.64f}, C::DRESS);  // skirt
    b.Part(PartShape::Cylinder, {0.0f, 0.02f, 0.0f}, {0.68f, 0.04f, 0.68f}, C::GOLD);   // hem
    // The waist pivot sits on top of the skirt, whose height of 0.72 starts at the ground.
    b.Push({0.0f, 0.72f, 0.0f}, {j.torsoPitch, 0.0f, j.torsoRoll});
    b.Part(PartShape::Box, {0.0f, 0.17f, 0.0f}, {0.34f, 0.36f, 0.22f}, C::DRESS);
    b.Push({0.0f, 0.36f, 0.0f}, {j.headPitch, j.headYaw, 0.0f});
    b.Part(PartShape::Sphere, {0.0f, 0.17f, 0.0f}, {0.32f, 0.32f, 0.32f}, C::SKIN);
    b.Part(PartShape::Sphere, {0.0f, 0.21f, -0.04f}, {0.36f, 0.3f, 0.36f}, C::PRINCESS_HAIR);
    // Long hair and crown are added inside the head joint, so they nod and turn with the face.
    b.Part(PartShape::Box, {0.0f, -0.05f, -0.13f}, {0.3f, 0.42f, 0.08f}, C::PRINCESS_HAIR);  // long hair
    b.Part(PartShape::Cylinder, {0.0f, 0.37f, 0.0f}, {0.18f, 0.1f, 0.18f}, C::GOLD);         // crown
    for (int side = 0; side < 2; ++side) {
        b.Part(PartShape::Sphere, {0.06f * SIDE[side], 0.19f, 0.145f}, {0.045f, 0.06f, 0.04f}, C::EYES);
    }
    b.Pop();
    for (int side = 0; side < 2; ++side) {
        b.Push({0.21f * SIDE[side], 0.32f, 0.0f}, LimbEuler(j.armSwing[side], j.armRaise[side], side));
        b.Part(PartShape::Box, {0.0f, -0.19f, 0.0f}, {0.09f, 0.42f, 0.1f}, C::SKIN);
        b.Pop();
    }
    b.Pop();
    b.Pop();
    b.Pop();
}

}  // namespace

// Appends without clearing, so a caller reusing `out` empties it first. The builder starts at the
// object's space and lives for one call.
void PoseRig(AnimatorRig rig, AnimatorState state, float stateTime, float normalizedTime, std::vector<RigPart>& out) {
    PoseBuilder b(out);
    switch (rig) {
        case AnimatorRig::Enemy: BuildEnemy(EnemyJoints(state, stateTime, normalizedTime), b); return;
        case AnimatorRig::Princess: BuildPrincess(PrincessJoints(state, stateTime, normalizedTime), b); return;
        case AnimatorRig::Hero:
        // None shares the hero's model; whether it idles still depends on `state`.
        case AnimatorRig::None: BuildHero(HeroJoints(state, stateTime, normalizedTime), stateTime, b); return;
    }
}

void PoseCage(std::vector<RigPart>& out) {
    constexpr int BARS = 10;
    constexpr float RADIUS = 0.55f;
    PoseBuilder b(out);
    for (int i = 0; i < BARS; ++i) {
        // Bars stand 36 degrees apart, starting at the front: i = 0 is at z = 0.55 and i = 5
        // opposite it at z = -0.55.
        const float a = TAU * static_cast<float>(i) / BARS;
        b.Part(PartShape::Cylinder, {RADIUS * std::sin(a), 0.0f, RADIUS * std::cos(a)}, {0.05f, 1.94f, 0.05f}, C::CAGE);
    }
    // The bars are 1.94 tall around the origin, so they end at 0.97 and -0.97, inside the lid and
    // the ring. At 1.24 across, these reach 0.07 beyond the bars' centres.
    b.Part(PartShape::Cylinder, {0.0f, 0.97f, 0.0f}, {1.24f, 0.08f, 1.24f}, C::CAGE);   // lid
    b.Part(PartShape::Cylinder, {0.0f, -0.97f, 0.0f}, {1.24f, 0.06f, 1.24f}, C::CAGE);  // floor ring
    b.Part(PartShape::Sphere, {0.0f, 1.08f, 0.0f}, {0.18f, 0.18f, 0.18f}, C::CAGE);     // knob
    b.Part(PartShape::Cylinder, {0.0f, 1.22f, 0.0f}, {0.03f, 0.2f, 0.03f}, C::CAGE);    // hanging rod
}

}  // namespace engine::gl
