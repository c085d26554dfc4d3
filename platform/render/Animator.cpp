/*
 * Stores an animator's parameters and steps the state machine of its rig. Setters go through Store
 * and FindOrAdd into a flat array, while getters go through Value and Find, which fall back to the
 * rig's declared defaults, so reading never adds an entry. Update settles the state and its clock
 * first, then lets the rig's rules act on this component through an AnimatorMachine.
 */
#include "platform/render/Animator.h"

#include <cassert>
#include <cmath>

#include "platform/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {
const AnimatorParameter* FindIn(std::span<const AnimatorParameter> ps, int32_t id) {
    for (const AnimatorParameter& p : ps)
        if (p.id == id) return &p;
    return nullptr;
}
}  // namespace

const AnimatorParameter* Animator::Find(int32_t id) const {
    if (const AnimatorParameter* p = FindIn(SetParameters(), id)) return p;
    return FindIn(rig_->parameters, id);
}

AnimatorParameter* Animator::FindOrAdd(int32_t id, AnimatorParameterKind kind) {
    AnimatorParameter* p = nullptr;
    for (int i = 0; i < count_ && !p; ++i)
        if (params_[static_cast<size_t>(i)].id == id) p = &params_[static_cast<size_t>(i)];
    // The kind is checked against the stored entry, else the declaration, before anything is
    // added, so a mismatched call leaves the array untouched.
    const AnimatorParameter* declared = p ? p : FindIn(rig_->parameters, id);
    if (declared && declared->kind != kind) {
        assert(false && "animator parameter used as another kind than it has");
        return nullptr;
    }
    if (p) return p;
    // Ids already stored returned above, so a full array still accepts new values for them.
    if (count_ == MAX_PARAMETERS) {
        assert(false && "too many animator parameters");
        return nullptr;
    }
    p = &params_[static_cast<size_t>(count_++)];
    *p = declared ? *declared : AnimatorParameter{id, kind, 0};
    return p;
}

void Animator::Store(int32_t id, AnimatorParameterKind kind, int32_t value) {
    if (AnimatorParameter* p = FindOrAdd(id, kind)) p->value = value;
}

int32_t Animator::Value(int32_t id, AnimatorParameterKind kind) const {
    const AnimatorParameter* p = Find(id);
    if (!p) return 0;
    assert(p->kind == kind && "animator parameter read as another kind than it has");
    return p->kind == kind ? p->value : 0;
}

void Animator::SetBool(int32_t id, bool value) { Store(id, AnimatorParameterKind::Bool, value ? 1 : 0); }
bool Animator::GetBool(int32_t id) const { return Value(id, AnimatorParameterKind::Bool) != 0; }
void Animator::SetInteger(int32_t id, int32_t value) { Store(id, AnimatorParameterKind::Integer, value); }
int32_t Animator::GetInteger(int32_t id) const { return Value(id, AnimatorParameterKind::Integer); }
void Animator::SetTrigger(int32_t id) { Store(id, AnimatorParameterKind::Trigger, 1); }
bool Animator::IsTriggerSet(int32_t id) const { return Value(id, AnimatorParameterKind::Trigger) != 0; }

void Animator::ResetTrigger(int32_t id) {
    // The check keeps clearing an unraised trigger from using up an array entry.
    if (IsTriggerSet(id)) Store(id, AnimatorParameterKind::Trigger, 0);
}

bool Animator::ConsumeTrigger(int32_t id) {
    if (!IsTriggerSet(id)) return false;
    ResetTrigger(id);
    return true;
}

void Animator::SetRig(const AnimatorRigDef& rig) {
    rig_ = &rig;
    // Old entries stay in the array but are out of reach; FindOrAdd overwrites an entry whole when
    // it takes it again.
    count_ = 0;
    state_ = NO_ANIMATOR_STATE;
    stateTime_ = 0.0f;
    rigMemory_ = 0;
}

bool Animator::SetRig(std::string_view name) {
    const AnimatorRigDef* rig = AnimatorRigRegistry::Find(name);
    if (rig) SetRig(*rig);
    return rig != nullptr;
}

AnimatorState Animator::CurrentState() const {
    // Before the first Update this answers with the entry state while state_ stays unset, which is
    // how Update knows it has yet to enter.
    if (state_ != NO_ANIMATOR_STATE || rig_->states.empty()) return state_;
    return rig_->entry;
}

float Animator::NormalizedTime() const {
    const AnimatorStateInfo& info = CurrentStateInfo();
    const float played = stateTime_ / info.length;
    // With length 2 and 5 seconds played, played is 2.5: a looping state gives 0.5, a one-shot 1.
    return info.loops ? played - std::floor(played) : std::fmin(played, 1.0f);
}

void Animator::Update() {
    if (state_ == NO_ANIMATOR_STATE) {
        if (rig_->states.empty()) return;
        state_ = rig_->entry;
        // The entering frame adds no frame time, yet the rules below still run in it and may leave
        // the entry state at once.
        stateTime_ = 0.0f;
    } else {
        stateTime_ += Time::DeltaTime();
    }
    if (rig_->evaluate) {
        AnimatorMachine machine(*this);
        rig_->evaluate(machine);
    }
}

}  // namespace engine
