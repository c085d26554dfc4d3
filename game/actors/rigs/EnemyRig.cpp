// The enemy's rig: the shared finish-only machine and his model.

#include "game/actors/rigs/EnemyRig.h"

#include "game/actors/rigs/FinishOnlyMachine.h"
#include "game/actors/rigs/HumanoidJoints.h"
#include "game/actors/rigs/RigColors.h"
#include "platform/render/RigPartBuilder.h"

namespace {

using engine::AnimatorState;
using engine::PartShape;
using engine::RigPartBuilder;
namespace C = RigColors;
using namespace Humanoid;

// The joint angles `t` seconds into `state`, `n` through its clip;
// any state but Finish shows the idle sway.
Joints PoseJoints(AnimatorState state, float t, float n) {
    Joints j;
    const float sway = std::sin(TAU * t / 1.6f);
    if (state == FinishOnlyState::Finish) {
        const float k = n * n;  // topples over backwards, faster and faster
        // With k = n * n he has tipped only 22.5 of the 90 degrees at half the clip, and lies flat
        // at n = 1.
        j.bodyPitch = -90.0f * k;
        // The doubled n reaches 1 at half the clip, so arms and head run ahead of the topple.
        j.armRaise[0] = j.armRaise[1] = 20.0f + 120.0f * Smooth(n * 2.0f);
        j.headPitch = -25.0f * Smooth(n * 2.0f);
        return j;
    }
    // The idle sways run on the seconds t with periods of 1.6, 2 and 3 s, so the whole pose
    // repeats only every 24 s and does not look like a short loop.
    j.torsoRoll = 4.0f * sway;
    j.armSwing[1] = 25.0f + 10.0f * sway;  // weighs his club
    j.armRaise[0] = j.armRaise[1] = 14.0f;
    j.bodyLift = 0.015f * std::sin(TAU * t / 2.0f);
    j.headYaw = 12.0f * std::sin(TAU * t / 3.0f);
    return j;
}

// The parts of the brute with his horns and club, on joint angles `j`.
void Build(const Joints& j, float, RigPartBuilder& b) {
    // Legs and torso share this pivot height. Inside the torso frame heights count from the hip,
    // so the shoulders at 0.6 stand at 1.4 when he is upright.
    constexpr float HIP = 0.8f;
    PushBody(j, b);
    for (int side = 0; side < 2; ++side) {
        b.Push({0.2f * SIDE[side], HIP, 0.0f}, LimbEuler(j.legSwing[side], 0.0f, side));
        // The box is centred half its length below the pivot, so its top stays at the hip while
        // the leg swings.
        b.Part(PartShape::Box, {0.0f, -0.38f, 0.0f}, {0.28f, 0.76f, 0.3f}, C::ENEMY_SKIN);
        b.Part(PartShape::Box, {0.0f, -0.76f, 0.05f}, {0.32f, 0.1f, 0.4f}, C::SHOES);
        b.Pop();
    }
    b.Push({0.0f, HIP, 0.0f}, {j.torsoPitch, 0.0f, j.torsoRoll});
    b.Part(PartShape::Box, {0.0f, 0.34f, 0.0f}, {0.82f, 0.7f, 0.5f}, C::ENEMY_TUNIC);
    b.Part(PartShape::Sphere, {0.0f, 0.45f, 0.12f}, {0.6f, 0.55f, 0.4f}, C::ENEMY_SKIN);  // belly
    // The head is pushed inside the torso's frame, so it follows the torso's roll and adds its own
    // pitch and yaw.
    b.Push({0.0f, 0.7f, 0.0f}, {j.headPitch, j.headYaw, 0.0f});
    b.Part(PartShape::Sphere, {0.0f, 0.25f, 0.0f}, {0.5f, 0.48f, 0.48f}, C::ENEMY_SKIN);
    for (int side = 0; side < 2; ++side) {
        b.Part(PartShape::Sphere, {0.1f * SIDE[side], 0.3f, 0.22f}, {0.08f, 0.06f, 0.05f}, C::ENEMY_EYES);
        b.Part(PartShape::Cylinder, {0.2f * SIDE[side], 0.52f, 0.0f}, {0.08f, 0.26f, 0.08f}, C::HORN,
               {0.0f, 0.0f, -25.0f * SIDE[side]});
    }
    b.Pop();
    for (int side = 0; side < 2; ++side) {
        b.Push({0.5f * SIDE[side], 0.6f, 0.0f}, LimbEuler(j.armSwing[side], j.armRaise[side], side));
        b.Part(PartShape::Box, {0.0f, -0.3f, 0.0f}, {0.2f, 0.62f, 0.22f}, C::ENEMY_SKIN);
        b.Part(PartShape::Sphere, {0.0f, -0.64f, 0.0f}, {0.2f, 0.2f, 0.2f}, C::ENEMY_SKIN);
        // The club is built before this arm's Pop, so it moves with armSwing[1]. Only that arm
        // gets the idle swing, between 15 and 35 degrees.
        if (side == 1) {  // a club held forward
            b.Part(PartShape::Cylinder, {0.0f, -0.66f, 0.32f}, {0.1f, 0.6f, 0.1f}, C::CLUB, {90.0f, 0.0f, 0.0f});
            b.Part(PartShape::Sphere, {0.0f, -0.66f, 0.66f}, {0.24f, 0.24f, 0.3f}, C::CLUB);
        }
        b.Pop();
    }
    b.Pop();  // the torso
    PopBody(b);
}

constexpr engine::RigModel MODEL{Humanoid::Pose<PoseJoints, Build>};
// The states, parameters and transition function are shared with the princess, so a change to them
// in FinishOnlyMachine alters both rigs; only the name and the model are his own.
constexpr engine::AnimatorRigDef ENEMY_RIG{
    "enemy", FINISH_ONLY_STATES, FINISH_ONLY_PARAMETERS, FinishOnlyState::Idle, EvaluateFinishOnly, MODEL};
ENGINE_REGISTER_ANIMATOR_RIG(ENEMY_RIG);

}  // namespace

// ENEMY_RIG has internal linkage, so other source files reach it through this function.
const engine::AnimatorRigDef& EnemyRig() { return ENEMY_RIG; }
