// The hero's rig: states, declared parameters, transition rules (HeroRig.h) and model.

#include "game/actors/rigs/HeroRig.h"

#include <iterator>

#include "game/actors/rigs/HumanoidJoints.h"
#include "game/actors/rigs/RigColors.h"
#include "platform/render/Animator.h"
#include "platform/render/NameHash.h"
#include "platform/render/RigPartBuilder.h"

namespace {

using engine::AnimatorMachine;
using engine::AnimatorState;
using engine::NameHash;
using engine::PartShape;
using engine::RigPartBuilder;
using Kind = engine::AnimatorParameterKind;
namespace S = HeroState;
namespace C = RigColors;
using namespace Humanoid;

// ---- machine --------------------------------------------------------------------

constexpr int32_t MOVEMENT = NameHash("Movement");
constexpr int32_t STUCK = NameHash("Stuck");
constexpr int32_t FALL = NameHash("Fall");
constexpr int32_t ATTACK = NameHash("Attack");
constexpr int32_t FINISH_NUMBER = NameHash("FinishNumber");
constexpr int32_t FINISH = NameHash("Finish");
constexpr int32_t IS_GROUNDED = NameHash("IsGrounded");
constexpr int32_t LOW_JUMP = NameHash("LowJump");
constexpr int32_t CLOSE_FALL = NameHash("CloseFall");

constexpr engine::AnimatorParameter PARAMETERS[] = {
    {MOVEMENT, Kind::Bool, 0},    {STUCK, Kind::Trigger, 0},         {FALL, Kind::Trigger, 0},
    {ATTACK, Kind::Trigger, 0},   {FINISH_NUMBER, Kind::Integer, 0}, {FINISH, Kind::Trigger, 0},
    {IS_GROUNDED, Kind::Bool, 1}, {LOW_JUMP, Kind::Bool, 1},         {CLOSE_FALL, Kind::Trigger, 0},
};

// Compares each pair once at compile time, 36 pairs for the nine parameters. Parameters are told
// apart by hash alone, so two names with one hash could not be separated.
constexpr bool IdsDistinct(std::span<const engine::AnimatorParameter> ps) {
    for (size_t i = 0; i < ps.size(); ++i)
        for (size_t j = i + 1; j < ps.size(); ++j)
            if (ps[i].id == ps[j].id) return false;
    return true;
}
static_assert(IdsDistinct(PARAMETERS), "two hero parameter names hash alike");
// A table that outgrows the animator's fixed capacity stops the build.
static_assert(std::size(PARAMETERS) <= engine::Animator::MAX_PARAMETERS);

// Indexed by HeroState.
constexpr engine::AnimatorStateInfo STATES[] = {
    {"Idle", 2.0f, true, false},       {"Walk", 0.8f, true, false},  // one walk cycle: two steps
    {"LowJump", 0.5f, false, false},   {"Fall", 0.6f, true, false},
    {"CloseFall", 1.0f, false, false},  // leaves when played
    {"Stuck", 1.0f, true, false},      {"Finish0", 1.0f, true, true},
    {"Finish1", 1.0f, true, true},     {"Attack", 1.5f, false, false},  // leaves when played; the hit lands at its end
};
// Catches a state added without its row. It counts on Attack being the last enumerator and checks
// only the number of rows, so their order must be kept in step with HeroState by hand.
static_assert(std::size(STATES) == S::Attack + 1);

// Memory bit: "IsGrounded" has read false at an evaluation since the state was entered.
constexpr uint32_t AIRBORNE_SEEN = 1;

// Enters `state`; a state entered in the air counts as airborne already.
void Enter(AnimatorMachine& m, AnimatorState state) {
    // The memory is rewritten only when m.Enter reports true; otherwise the airborne bit keeps its
    // value.
    if (m.Enter(state)) m.Memory() = m.Bool(IS_GROUNDED) ? 0 : AIRBORNE_SEEN;
}

// The Idle/Walk row: a jump or fall in the air, else walk or stand.
void EnterLocomotion(AnimatorMachine& m) {
    // In the air "Movement" is ignored, and "LowJump" alone chooses between the jump and the fall.
    if (!m.Bool(IS_GROUNDED)) return Enter(m, m.Bool(LOW_JUMP) ? S::LowJump : S::Fall);
    Enter(m, m.Bool(MOVEMENT) ? S::Walk : S::Idle);
}

// Works in order of priority: a terminal state ignores everything, then the triggers are tried
// from "Finish" down to "Stuck", then the current state's own rule applies. Each hit returns at
// once, so one evaluation consumes at most one trigger. If "Finish" and "Stuck" are both raised,
// "Finish" wins and "Stuck" is not consumed in that evaluation.
void Evaluate(AnimatorMachine& m) {
    if (m.StateInfo().terminal) return;
    // The number is read when the trigger is consumed, so it must be set by then. Every value but
    // 1 selects Finish0.
    if (m.ConsumeTrigger(FINISH)) return Enter(m, m.Integer(FINISH_NUMBER) == 1 ? S::Finish1 : S::Finish0);
    if (m.ConsumeTrigger(FALL)) return Enter(m, S::Fall);
    if (m.ConsumeTrigger(ATTACK)) return Enter(m, S::Attack);
    if (m.ConsumeTrigger(CLOSE_FALL)) return Enter(m, S::CloseFall);
    if (m.ConsumeTrigger(STUCK)) return Enter(m, S::Stuck);

    const bool grounded = m.Bool(IS_GROUNDED);
    // Used only by Attack and CloseFall, which give way to locomotion after 1.5 s and 1 s.
    const bool played = m.StateTime() >= m.StateInfo().length;
    switch (m.State()) {
        case S::Idle:
        case S::Walk: return EnterLocomotion(m);
        case S::LowJump:
            if (grounded) return EnterLocomotion(m);
            // If the flag drops while he is still in the air, the jump turns into a fall.
            if (!m.Bool(LOW_JUMP)) return Enter(m, S::Fall);
            return;
        // The "Fall" trigger can arrive while he still stands on the ground. Grounded then must
        // not end the state at once, so he has to be seen in the air first: grounded (stay),
        // airborne (bit set), grounded (leave). When the state is entered in the air the bit is
        // already set, and the first grounded evaluation ends it.
        case S::Fall:
            if (!grounded)
                m.Memory() |= AIRBORNE_SEEN;
            else if (m.Memory() & AIRBORNE_SEEN)
                return EnterLocomotion(m);
            return;
        case S::Attack:
        case S::CloseFall:
            if (played) return EnterLocomotion(m);
            return;
        default: return;  // Stuck is held
    }
}

// ---- model ----------------------------------------------------------------------

// The joint angles `t` seconds into `state`, `n` through its clip;
// states the rig does not have show the idle pose.
Joints PoseJoints(AnimatorState state, float t, float n) {
    Joints j;
    switch (state) {
        case S::Walk: {
            // The phase follows n, so the stride stays tied to the clip length. At n = 0.25 leg 0
            // is at 35 and leg 1 at -35 degrees, while each arm swings against the leg of its own
            // side.
            const float phase = TAU * n;  // one cycle: two steps
            j.legSwing[0] = 35.0f * std::sin(phase);
            j.legSwing[1] = -j.legSwing[0];
            j.armSwing[0] = -30.0f * std::sin(phase);
            j.armSwing[1] = -j.armSwing[0];
            j.armRaise[0] = j.armRaise[1] = 6.0f;
            // The doubled phase gives one bob per step: highest at n = 0 and 0.5, when the legs
            // pass each other, and lowest at 0.25 and 0.75, when the stride is widest.
            j.bodyLift = 0.03f * std::cos(2.0f * phase);
            j.torsoPitch = 6.0f;
            break;
        }
        case S::LowJump: {
            // n * 3 reaches 1 after a third of the 0.5 s clip, about 0.17 s.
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
            // The arms flail in opposition between 130 and 170 degrees; when one is at 170 the
            // other is at 130.
            j.armRaise[0] = 150.0f + 20.0f * std::sin(phase);
            j.armRaise[1] = 150.0f - 20.0f * std::sin(phase);
            j.legSwing[0] = 25.0f * std::sin(phase);
            j.legSwing[1] = -j.legSwing[0];
            j.torsoPitch = -10.0f;
            j.headPitch = -20.0f;
            break;
        }
        case S::CloseFall: {
            // One factor drives all the joints, so they go out and come back together; only the
            // arms keep a constant 8 degrees of raise.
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
            // The joints here use whole multiples of the phase (1, 2 and 3), so each is back at
            // its starting angle when the looped clip wraps.
            j.headYaw = 25.0f * std::sin(phase);                     // shakes his head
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
            j.armRaise[0] = j.armRaise[1] = 160.0f + 10.0f * std::sin(phase);
            j.legSwing[0] = 12.0f * Arc(n);
            j.legSwing[1] = -12.0f * Arc(n);
            j.headPitch = -10.0f;
            break;
        }
        case S::Finish1: {
            const float phase = TAU * n;
            // Body and torso swing once per clip and the waving arm twice, which again closes the
            // loop without a jump.
            j.bodyYaw = 30.0f * std::sin(phase);  // a little dance with a wave
            j.torsoRoll = 10.0f * std::sin(phase);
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
            // The pieces meet where Smooth runs from 0 to 1: the wind-up ends at 10 + 180 = 190,
            // the chop at 190 - 130 = 60, and the last piece starts from 60. Over the 1.5 s clip
            // the chop runs from 0.675 to 0.9 s, and the hold lasts until 1.275 s. Change one
            // constant and its neighbour must follow.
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
            // The lean covers the chop and the hold and switches on and off without easing.
            j.torsoPitch = (n >= 0.45f && n < 0.85f) ? 15.0f : 0.0f;
            j.legSwing[0] = 20.0f;
            j.legSwing[1] = -15.0f;
            // This makes Build add the guard and blade; the other poses leave the flag at its
            // default.
            j.sword = true;
            break;
        }
        // Runs on t because the look around takes 4 s and the Idle clip only 2 s; on n it would be
        // cut off halfway.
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

// The parts of the boy, his cape swaying with the seconds, on joint angles `j`.
void Build(const Joints& j, float t, RigPartBuilder& b) {
    // The pivot height of legs and torso; parts inside the torso frame are placed from here, so
    // the upright head centre is at 0.72 + 0.5 + 0.18 = 1.4.
    constexpr float HIP = 0.72f;
    PushBody(j, b);
    for (int side = 0; side < 2; ++side) {
        b.Push({0.1f * SIDE[side], HIP, 0.0f}, LimbEuler(j.legSwing[side], 0.0f, side));
        b.Part(PartShape::Box, {0.0f, -0.33f, 0.0f}, {0.17f, 0.66f, 0.2f}, C::HERO_TROUSERS);
        b.Part(PartShape::Box, {0.0f, -0.67f, 0.04f}, {0.19f, 0.1f, 0.28f}, C::SHOES);
        b.Pop();
    }
    b.Push({0.0f, HIP, 0.0f}, {j.torsoPitch, 0.0f, j.torsoRoll});
    b.Part(PartShape::Box, {0.0f, 0.25f, 0.0f}, {0.46f, 0.5f, 0.28f}, C::HERO_SHIRT);
    b.Part(PartShape::Box, {0.0f, 0.04f, 0.0f}, {0.48f, 0.07f, 0.3f}, C::BELT);
    // The cape has its own 1.3 s rhythm and adds half the torso's pitch. In Walk, with a pitch of
    // 6, the sway runs from -3 to 9, so the hinge below turns between -5 and -17 degrees.
    const float capeSway = 6.0f * std::sin(TAU * t / 1.3f) + j.torsoPitch * 0.5f;
    // The frame sits at the cape's upper edge and the box hangs below it, so the cloth swings from
    // the shoulders and not about its middle.
    b.Push({0.0f, 0.48f, -0.15f}, {-8.0f - capeSway, 0.0f, 0.0f});
    b.Part(PartShape::Box, {0.0f, -0.28f, 0.0f}, {0.42f, 0.58f, 0.03f}, C::HERO_CAPE);
    b.Pop();
    b.Push({0.0f, 0.5f, 0.0f}, {j.headPitch, j.headYaw, 0.0f});
    b.Part(PartShape::Sphere, {0.0f, 0.18f, 0.0f}, {0.36f, 0.36f, 0.36f}, C::SKIN);
    b.Part(PartShape::Sphere, {0.0f, 0.26f, -0.03f}, {0.39f, 0.24f, 0.38f}, C::HERO_HAIR);
    for (int side = 0; side < 2; ++side) {
        b.Part(PartShape::Sphere, {0.07f * SIDE[side], 0.2f, 0.16f}, {0.055f, 0.07f, 0.05f}, C::EYES);
    }
    b.Pop();
    for (int side = 0; side < 2; ++side) {
        // The shoulder frame lies inside the torso's, so a leaning torso carries the arms along.
        b.Push({0.3f * SIDE[side], 0.44f, 0.0f}, LimbEuler(j.armSwing[side], j.armRaise[side], side));
        b.Part(PartShape::Box, {0.0f, -0.22f, 0.0f}, {0.12f, 0.48f, 0.14f}, C::HERO_SHIRT);
        b.Part(PartShape::Sphere, {0.0f, -0.49f, 0.0f}, {0.13f, 0.13f, 0.13f}, C::SKIN);
        // Drawn before the arm's Pop, so the sword follows the swing. The blade is 0.78 long and
        // centred at -0.93, so it starts at -0.54, just where the guard ends.
        if (j.sword && side == 1) {
            b.Part(PartShape::Box, {0.0f, -0.52f, 0.0f}, {0.26f, 0.04f, 0.06f}, C::GOLD);  // cross guard
            b.Part(PartShape::Box, {0.0f, -0.93f, 0.0f}, {0.09f, 0.78f, 0.05f}, C::BLADE);
        }
        b.Pop();
    }
    b.Pop();  // the torso
    // Pushes and pops must balance: this closes the frame opened by PushBody, after the torso's
    // own Pop.
    PopBody(b);
}

// Pose takes both functions as template arguments, so the joints from PoseJoints are what Build
// receives.
constexpr engine::RigModel MODEL{Humanoid::Pose<PoseJoints, Build>};
constexpr engine::AnimatorRigDef HERO_RIG{"hero", STATES, PARAMETERS, S::Idle, Evaluate, MODEL};
ENGINE_REGISTER_ANIMATOR_RIG(HERO_RIG);

}  // namespace

// Gives other source files access to the table, which has internal linkage.
const engine::AnimatorRigDef& HeroRig() { return HERO_RIG; }
