#pragma once
// The state machine the enemy and the princess share: they wait in Idle until
// the level's finish raises "Finish", then play Finish once and hold it.
//   parameter "Finish" trigger;
//   Idle --trigger Finish--> Finish (terminal; the clip plays once and holds).

#include "platform/render/AnimatorRig.h"
#include "platform/render/NameHash.h"

// The states, as indices into FINISH_ONLY_STATES.
namespace FinishOnlyState {
enum : engine::AnimatorState { Idle, Finish };
}

inline constexpr engine::AnimatorStateInfo FINISH_ONLY_STATES[] = {
    {"Idle", 2.0f, true, false}, {"Finish", 1.0f, false, true},  // enemy defeated / princess freed
};

inline constexpr engine::AnimatorParameter FINISH_ONLY_PARAMETERS[] = {
    {engine::NameHash("Finish"), engine::AnimatorParameterKind::Trigger, 0}};

// The transition rule above (AnimatorRigDef::evaluate).
void EvaluateFinishOnly(engine::AnimatorMachine& m);
