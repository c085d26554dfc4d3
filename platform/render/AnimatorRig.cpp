// The rig registry, the "rig" field and the rules' view of an Animator.

#include "platform/render/AnimatorRig.h"

#include <algorithm>
#include <cassert>

#include "platform/render/Animator.h"

namespace engine {

namespace {

// Static storage lets StateInfo hand this out by reference. Its length of 1 keeps the rule that
// clip lengths are positive.
constexpr AnimatorStateInfo NO_STATE_INFO{"None", 1.0f, false, false};

// Every registered rig, in registration order; NO_RIG is not among them.
std::vector<const AnimatorRigDef*>& Registered() {
    // Rigs register from static initialisers in other .cpp files, whose order across files is not
    // fixed. A function-local static is built on first call, so the list exists whichever file
    // comes first.
    static std::vector<const AnimatorRigDef*> rigs;
    return rigs;
}

// Whether a definition can be run: a name, its entry among its states, clips of
// positive length, room for its parameters in an Animator and no two parameter ids alike.
bool WellFormed(const AnimatorRigDef& rig) {
    if (!rig.name || !*rig.name) return false;
    // A rig without states skips this check, so its default entry of 0 does no harm. With two
    // states, entry must be 0 or 1.
    if (!rig.states.empty() && (rig.entry < 0 || static_cast<size_t>(rig.entry) >= rig.states.size())) return false;
    // The negated comparison also rejects a NaN length, which a test for `<= 0` would let through.
    for (const AnimatorStateInfo& s : rig.states)
        if (!(s.length > 0.0f)) return false;
    if (rig.parameters.size() > static_cast<size_t>(Animator::MAX_PARAMETERS)) return false;
    for (size_t i = 0; i < rig.parameters.size(); ++i)
        for (size_t k = i + 1; k < rig.parameters.size(); ++k)
            if (rig.parameters[i].id == rig.parameters[k].id) return false;
    return true;
}

}  // namespace

const AnimatorStateInfo& AnimatorRigDef::StateInfo(AnimatorState state) const {
    if (state == NO_ANIMATOR_STATE) return NO_STATE_INFO;
    // The same range is tested twice on purpose: the assert stops a debug run, and the test below
    // returns the "None" state where asserts are off instead of indexing past the span.
    assert(state >= 0 && static_cast<size_t>(state) < states.size() && "state not of this rig");
    if (state < 0 || static_cast<size_t>(state) >= states.size()) return NO_STATE_INFO;
    return states[static_cast<size_t>(state)];
}

bool AnimatorRigRegistry::Register(const AnimatorRigDef& rig) {
    const bool wellFormed = WellFormed(rig);
    assert(wellFormed && "animator rig definition cannot be run");
    // The order matters: Find turns the name into a string_view, which must not be built from
    // null, so it runs only after WellFormed has passed. Find also knows "none", so that name
    // counts as taken.
    const bool fresh = wellFormed && Find(rig.name) == nullptr;
    assert((!wellFormed || fresh) && "animator rig registered twice");
    if (fresh) Registered().push_back(&rig);
    return fresh;
}

const AnimatorRigDef* AnimatorRigRegistry::Find(std::string_view name) {
    if (name == NO_RIG.name) return &NO_RIG;
    for (const AnimatorRigDef* rig : Registered())
        if (name == rig->name) return rig;
    return nullptr;
}

std::vector<std::string> AnimatorRigRegistry::Names() {
    std::vector<std::string> names;
    for (const AnimatorRigDef* rig : Registered()) names.emplace_back(rig->name);
    // Sorting comes before "none" is inserted, otherwise it would be sorted in among the rest:
    // "lamp", "door" becomes "none", "door", "lamp".
    std::sort(names.begin(), names.end());
    names.insert(names.begin(), NO_RIG.name);
    return names;
}

// The field is assigned only when the name is found; on failure it keeps its earlier value.
bool FieldTraits<const AnimatorRigDef*>::Read(const AnimatorRigDef*& f, const FieldReader& r) {
    if (r.IsString()) {
        if (const AnimatorRigDef* rig = AnimatorRigRegistry::Find(r.String())) {
            f = rig;
            return true;
        }
    }
    // "expected a rig name: "none", "door" or "lamp""
    const std::vector<std::string> names = AnimatorRigRegistry::Names();
    std::string known;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) known += i + 1 == names.size() ? " or " : ", ";
        known += '"' + names[i] + '"';
    }
    return r.Fail("expected a rig name: " + known);
}

// ---- the rules' view (AnimatorMachine is a friend of Animator) ------------------

AnimatorState AnimatorMachine::State() const { return animator_.state_; }
const AnimatorStateInfo& AnimatorMachine::StateInfo() const { return animator_.rig_->StateInfo(animator_.state_); }
float AnimatorMachine::StateTime() const { return animator_.stateTime_; }
bool AnimatorMachine::Bool(int32_t id) const { return animator_.Value(id, AnimatorParameterKind::Bool) != 0; }
int32_t AnimatorMachine::Integer(int32_t id) const { return animator_.Value(id, AnimatorParameterKind::Integer); }
bool AnimatorMachine::ConsumeTrigger(int32_t id) { return animator_.ConsumeTrigger(id); }
uint32_t& AnimatorMachine::Memory() { return animator_.rigMemory_; }

bool AnimatorMachine::Enter(AnimatorState state) {
    assert(state >= 0 && static_cast<size_t>(state) < animator_.rig_->states.size() && "state not of this rig");
    // Rules may ask for the playing state on every evaluation; resetting the clock each time would
    // pin it near 0.
    if (state == animator_.state_) return false;
    animator_.state_ = state;
    animator_.stateTime_ = 0.0f;
    return true;
}

}  // namespace engine
