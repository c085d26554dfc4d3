#pragma once
// The rigs an Animator can drive: their states, with the timing a renderer needs
// to pose each state, and the parameters each rig declares.

#include <cstdint>
#include <span>

#include "platform/scene/Fields.h"

namespace engine {

// Which state machine an Animator runs; chosen by the scene field "rig".
enum class AnimatorRig : uint8_t {
    None,      // parameters only, no states
    Hero,      // Idle, Walk, LowJump, Fall, CloseFall, Stuck, Finish0, Finish1, Attack
    Enemy,     // Idle, Finish
    Princess,  // Idle, Finish
};

// Every state of every rig. None: no rig, or the machine has not run yet.
enum class AnimatorState : uint8_t {
    None,
    Idle,
    Walk,
    LowJump,
    Fall,
    CloseFall,
    Stuck,
    Finish0,
    Finish1,
    Attack,
    Finish,  // enemy defeated / princess freed
};

enum class AnimatorParameterKind : uint8_t { Bool, Integer, Trigger };

// One parameter: id, kind and value (bools and triggers hold 0 or 1).
struct AnimatorParameter {
    int32_t id = 0;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    int32_t value = 0;
};

// Fixed facts about a state.
struct AnimatorStateInfo {
    const char* name;
    float length;   // seconds of one cycle (looping) or of the whole clip (once); > 0
    bool loops;     // cyclic pose (walk cycle); else it plays once and holds its last pose
    bool terminal;  // nothing leaves it; triggers set meanwhile stay set
};

const AnimatorStateInfo& GetAnimatorStateInfo(AnimatorState state);
// The scene-file name of a rig: "none", "hero", "enemy", "princess".
const char* AnimatorRigName(AnimatorRig rig);
// The parameters a rig declares, with their kinds and default values.
std::span<const AnimatorParameter> AnimatorRigParameters(AnimatorRig rig);
// The state a rig's machine starts in (None for rig None).
AnimatorState AnimatorRigEntryState(AnimatorRig rig);

// A rig is written by its name in scene files: "rig": "hero".
template <>
struct FieldTraits<AnimatorRig> : ValueFieldTraits<AnimatorRig> {
    static constexpr const char* KIND = "a rig name: \"none\", \"hero\", \"enemy\" or \"princess\"";
    static bool Read(AnimatorRig& f, const FieldReader& r);
    static void Write(const AnimatorRig& f, FieldWriter& w) { w.String(AnimatorRigName(f)); }
};

}  // namespace engine
