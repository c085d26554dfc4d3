#pragma once
// Animator: bool, integer and trigger parameters and the small state machine of
// one rig that they drive. Nothing is drawn here: a renderer poses the model
// from CurrentState() and NormalizedTime() alone.
//
// Parameters are addressed by id (StringToHash(name), a stable FNV-1a hash) or
// by name, which is hashed on each call. The rig declares its parameters with
// their kinds and defaults; a parameter the rig does not declare is added by its
// first Set call, with the setter's kind. A parameter keeps one kind: using it
// as another kind is a programming error (assert; ignored in release builds).
// Getting a parameter that was never declared nor set gives false / 0.
// At most MAX_PARAMETERS live in a flat array inside the component: nothing is
// allocated after construction.
//
// Triggers: SetTrigger raises a one-shot flag that stays raised until a state
// transition consumes it (or ResetTrigger clears it). A transition consumes
// exactly the trigger it fires on. A trigger whose transition leads to the state
// already playing is consumed there and that state goes on, not restarted (the
// character's code may raise a trigger every frame while a condition lasts). A trigger that no transition of
// the current state takes stays raised: in a terminal state, every trigger does.
//
// Evaluation: once per frame in Update. The state's clock first advances by the
// frame time, then at most one transition is taken, the first in the rig's table
// whose condition holds on the parameters as they are at that moment; a state
// entered there starts its clock at 0. Update runs in the frame's behaviour step
// in creation order, so parameters set before it in the frame (Start, trigger
// hooks, behaviours updated earlier) are seen in this frame's evaluation, and
// parameters set after it (later behaviours, timed sequences, tweens, UI events)
// in the next frame's: a trigger raised during a frame is consumed at the latest
// in the next evaluation, if the state it finds there takes it. Of two triggers
// raised together the one higher in the table fires; the other waits for the
// next evaluation. The first evaluation enters the rig's entry state.
//
// The rig (AnimatorRig.h) supplies the states, the declared parameters and the
// transition rules; rig "none" has parameters only: CurrentState() stays
// NO_ANIMATOR_STATE and no trigger is consumed.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/render/AnimatorRig.h"
#include "platform/render/NameHash.h"
#include "platform/scene/Behaviour.h"

namespace engine {

class Animator final : public Behaviour {
    ENGINE_COMPONENT(Animator)
public:
    static constexpr int MAX_PARAMETERS = 16;

    // Stable id of a parameter name (FNV-1a); the same name gives the same id everywhere.
    static constexpr int32_t StringToHash(std::string_view name) { return NameHash(name); }

    void SetBool(int32_t id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int32_t id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    void SetInteger(int32_t id, int32_t value);
    void SetInteger(std::string_view name, int32_t value) { SetInteger(StringToHash(name), value); }
    int32_t GetInteger(int32_t id) const;
    int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    // Raises the trigger until a transition consumes it.
    void SetTrigger(int32_t id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    // Lowers the trigger without a transition.
    void ResetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool IsTriggerSet(int32_t id) const;
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }

    // The rig this animator runs; NO_RIG until one is set.
    const AnimatorRigDef& Rig() const { return *rig_; }
    // Switches the machine: parameters back to the rig's defaults, state to none
    // (the next evaluation enters the rig's entry state). `rig` is a static definition.
    void SetRig(const AnimatorRigDef& rig);
    // The same by registered name; false, and nothing changes, when no rig has it.
    bool SetRig(std::string_view name);

    // The state the last evaluation left (an index into Rig().states); before the
    // first one, the rig's entry state; NO_ANIMATOR_STATE for a rig without states.
    AnimatorState CurrentState() const;
    // The facts of CurrentState().
    const AnimatorStateInfo& CurrentStateInfo() const { return rig_->StateInfo(CurrentState()); }
    // Seconds spent in the current state (advanced by each evaluation).
    float StateTime() const { return stateTime_; }
    // Where in its clip the state is, 0..1: the phase of the current cycle for a
    // looping state (0 <= phase < 1), the fraction played (held at 1) for a one-shot one.
    float NormalizedTime() const;

    // The parameters that were set so far (declared ones that are still at their
    // default are not listed).
    std::span<const AnimatorParameter> SetParameters() const { return {params_.data(), static_cast<size_t>(count_)}; }

    void Update() override;
    void Fields(FieldVisitor& v) override { v("rig", rig_); }

private:
    const AnimatorParameter* Find(int32_t id) const;
    // The stored parameter, added (from the rig's declaration if any) on first use;
    // nullptr when it has another kind or the array is full.
    AnimatorParameter* FindOrAdd(int32_t id, AnimatorParameterKind kind);
    void Store(int32_t id, AnimatorParameterKind kind, int32_t value);
    // Value of a parameter expected to be of `kind`: the set value, else the rig's default, else 0.
    int32_t Value(int32_t id, AnimatorParameterKind kind) const;
    bool ConsumeTrigger(int32_t id);

    friend class AnimatorMachine;
    const AnimatorRigDef* rig_ = &NO_RIG;                     // never null; static
    std::array<AnimatorParameter, MAX_PARAMETERS> params_{};  // [0, count_) in use, in order of first set
    int count_ = 0;
    AnimatorState state_ = NO_ANIMATOR_STATE;  // until the first evaluation
    float stateTime_ = 0.0f;                   // seconds in state_
    uint32_t rigMemory_ = 0;                   // the rules' own bits (AnimatorMachine::Memory)
};

}  // namespace engine
