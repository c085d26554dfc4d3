// The princess's rig: the shared finish-only machine, her model and her cage.

#include "game/actors/rigs/PrincessRig.h"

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
// any state but Finish shows her sad idle.
Joints PoseJoints(AnimatorState state, float t, float n) {
    Joints j;
    if (state == FinishOnlyState::Finish) {
        j.bodyLift = n < 1.0f ? 0.3f * Arc(n) : 0.0f;  // one jump, then waves on
        const float wave = n < 1.0f ? 0.0f : 15.0f * std::sin(TAU * t);
        j.armRaise[0] = 150.0f * Smooth(n * 2.0f) + wave;
        j.armRaise[1] = 150.0f * Smooth(n * 2.0f) - wave;
        j.headPitch = -10.0f;
        return j;
    }
    // Idle in the cage: hands clasped, head down, a slow sway.
    j.armSwing[0] = j.armSwing[1] = 40.0f;
    j.armRaise[0] = j.armRaise[1] = -12.0f;
    j.torsoRoll = 3.0f * std::sin(TAU * t / 2.0f);
    j.headPitch = 12.0f;
    j.headYaw = 8.0f * std::sin(TAU * t / 5.0f);
    return j;
}

// The parts of the girl in her dress and crown, on joint angles `j`.
void Build(const Joints& j, float, RigPartBuilder& b) {
    PushBody(j, b);
    b.Part(PartShape::Cylinder, {0.0f, 0.36f, 0.0f}, {0.64f, 0.72f, 0.64f}, C::DRESS);  // skirt
    b.Part(PartShape::Cylinder, {0.0f, 0.02f, 0.0f}, {0.68f, 0.04f, 0.68f}, C::GOLD);   // hem
    b.Push({0.0f, 0.72f, 0.0f}, {j.torsoPitch, 0.0f, j.torsoRoll});
    b.Part(PartShape::Box, {0.0f, 0.17f, 0.0f}, {0.34f, 0.36f, 0.22f}, C::DRESS);
    b.Push({0.0f, 0.36f, 0.0f}, {j.headPitch, j.headYaw, 0.0f});
    b.Part(PartShape::Sphere, {0.0f, 0.17f, 0.0f}, {0.32f, 0.32f, 0.32f}, C::SKIN);
    b.Part(PartShape::Sphere, {0.0f, 0.21f, -0.04f}, {0.36f, 0.3f, 0.36f}, C::PRINCESS_HAIR);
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
    b.Pop();  // the torso
    PopBody(b);
}

// The cage's bars in the cage object's local space; the same at every moment.
void PoseCage(const engine::RigPoseInput&, std::vector<engine::RigPart>& out) {
    constexpr int BARS = 10;
    constexpr float RADIUS = 0.55f;
    RigPartBuilder b(out);
    for (int i = 0; i < BARS; ++i) {
        const float a = TAU * static_cast<float>(i) / BARS;
        b.Part(PartShape::Cylinder, {RADIUS * std::sin(a), 0.0f, RADIUS * std::cos(a)}, {0.05f, 1.94f, 0.05f}, C::CAGE);
    }
    b.Part(PartShape::Cylinder, {0.0f, 0.97f, 0.0f}, {1.24f, 0.08f, 1.24f}, C::CAGE);   // lid
    b.Part(PartShape::Cylinder, {0.0f, -0.97f, 0.0f}, {1.24f, 0.06f, 1.24f}, C::CAGE);  // floor ring
    b.Part(PartShape::Sphere, {0.0f, 1.08f, 0.0f}, {0.18f, 0.18f, 0.18f}, C::CAGE);     // knob
    b.Part(PartShape::Cylinder, {0.0f, 1.22f, 0.0f}, {0.03f, 0.2f, 0.03f}, C::CAGE);    // hanging rod
}

constexpr engine::RigAttachment ATTACHMENTS[] = {{CAGE_CHILD, PoseCage}};

constexpr engine::RigModel MODEL{Humanoid::Pose<PoseJoints, Build>, ATTACHMENTS};
constexpr engine::AnimatorRigDef PRINCESS_RIG{
    "princess", FINISH_ONLY_STATES, FINISH_ONLY_PARAMETERS, FinishOnlyState::Idle, EvaluateFinishOnly, MODEL};
ENGINE_REGISTER_ANIMATOR_RIG(PRINCESS_RIG);

}  // namespace

const engine::AnimatorRigDef& PrincessRig() { return PRINCESS_RIG; }
