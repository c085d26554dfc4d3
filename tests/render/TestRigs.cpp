/*
 * Defines two animator rigs as constant tables and registers them, so that tests can reach them by
 * name or through the accessors at the end. The walker adds a function that picks its next state
 * from parameters and triggers; the statue has a single state and no such function.
 */
#include "TestRigs.h"

#include "platform/render/NameHash.h"

namespace rendertest {
namespace {

using engine::AnimatorMachine;
using engine::NameHash;
using Kind = engine::AnimatorParameterKind;
namespace S = WalkerState;

constexpr int32_t MOVING = NameHash("Moving");
constexpr int32_t HOP = NameHash("Hop");
constexpr int32_t DONE = NameHash("Done");

// Rows stand in the order of the WalkerState enum; keep the two in step.
constexpr engine::AnimatorStateInfo WALKER_STATES[] = {
    {"Rest", 2.0f, true, false}, {"Walk", 0.8f, true, false}, {"Hop", 1.5f, false, false}, {"Done", 1.0f, false, true}};
constexpr engine::AnimatorParameter WALKER_PARAMETERS[] = {{MOVING, Kind::Bool, 0},
                                                           {NameHash("Awake"), Kind::Bool, 1},
                                                           {NameHash("Speed"), Kind::Integer, 2},
                                                           {HOP, Kind::Trigger, 0},
                                                           {DONE, Kind::Trigger, 0}};

void EvaluateWalker(AnimatorMachine& m) {
    if (m.StateInfo().terminal) return;
    // With both triggers set, Done wins and Hop stays unconsumed.
    if (m.ConsumeTrigger(DONE)) return void(m.Enter(S::Done));
    if (m.ConsumeTrigger(HOP)) return void(m.Enter(S::Hop));
    // A hop at 1.2 s of its 1.5 s stays; from 1.5 s on it falls through to Walk or Rest.
    if (m.State() == S::Hop && m.StateTime() < m.StateInfo().length) return;
    m.Enter(m.Bool(MOVING) ? S::Walk : S::Rest);
}

constexpr engine::AnimatorRigDef WALKER{"test.walker", WALKER_STATES, WALKER_PARAMETERS, S::Rest, EvaluateWalker};
ENGINE_REGISTER_ANIMATOR_RIG(WALKER);

constexpr engine::AnimatorStateInfo STATUE_STATES[] = {{"Pose", 1.0f, true, false}};
constexpr engine::AnimatorRigDef STATUE{"test.statue", STATUE_STATES, {}};
ENGINE_REGISTER_ANIMATOR_RIG(STATUE);

}  // namespace

const engine::AnimatorRigDef& WalkerRig() { return WALKER; }
const engine::AnimatorRigDef& StatueRig() { return STATUE; }

}  // namespace rendertest
