#pragma once
// The rigs an Animator can drive, registered by name: each rig's states (with the
// timing a renderer needs to pose them), the parameters it declares, the rules
// that move its machine from state to state, and its model (RigModel.h).
//
// The engine itself knows one rig, "none": parameters only, no states, nothing
// drawn. Every other rig is defined by the code that owns it, as a static
// AnimatorRigDef, and registered next to its definition:
//
//   constexpr AnimatorStateInfo DOOR_STATES[] = {{"Shut", 1.0f, true, false}, {"Open", 0.5f, false, true}};
//   constexpr AnimatorParameter DOOR_PARAMETERS[] = {{NameHash("Open"), AnimatorParameterKind::Trigger, 0}};
//   void EvaluateDoor(AnimatorMachine& m) { if (m.State() == 0 && m.ConsumeTrigger(NameHash("Open"))) m.Enter(1); }
//   constexpr AnimatorRigDef DOOR{"door", DOOR_STATES, DOOR_PARAMETERS, 0, EvaluateDoor, {PoseDoor}};
//   ENGINE_REGISTER_ANIMATOR_RIG(DOOR);
//
// Scene files name the rig of an Animator by its registered name: "rig": "door".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RigModel.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class Animator;

enum class AnimatorParameterKind : uint8_t { Bool, Integer, Trigger };

// One parameter: id, kind and value (bools and triggers hold 0 or 1).
struct AnimatorParameter {
    int32_t id = 0;  // NameHash of its name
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

// What a rig's rules see of one Animator during its evaluation: the playing state
// and its clock, the parameters, and the one way to change state. Made by the
// Animator for the length of one evaluation.
class AnimatorMachine {
public:
    AnimatorState State() const;
    const AnimatorStateInfo& StateInfo() const;
    float StateTime() const;  // seconds in State(), this frame's included
    // Parameter values: the set value, else the rig's default, else false / 0.
    bool Bool(int32_t id) const;
    int32_t Integer(int32_t id) const;
    // Lowers the trigger if it is raised; returns whether it was.
    bool ConsumeTrigger(int32_t id);
    // Moves the machine to `state` (an index into the rig's states), its clock at 0.
    // The playing state goes on instead of restarting: false, and nothing changes.
    bool Enter(AnimatorState state);
    // Bits the rules keep between evaluations, beside the state; 0 when the rig is set.
    uint32_t& Memory();

private:
    friend class Animator;
    explicit AnimatorMachine(Animator& animator) : animator_(animator) {}
    Animator& animator_;
};

// One evaluation: takes at most one transition (AnimatorMachine::Enter).
using AnimatorRules = void (*)(AnimatorMachine& machine);

// Everything about one rig. Definitions are static and never change: Animators
// and the registry keep pointers to them for the whole run.
struct AnimatorRigDef {
    const char* name;                               // scene-file name; unique among the registered rigs
    std::span<const AnimatorStateInfo> states;      // the machine's states, a state being its index here
    std::span<const AnimatorParameter> parameters;  // declared, with kinds and defaults; ids distinct
    AnimatorState entry = 0;                        // the state the first evaluation enters (with states)
    AnimatorRules evaluate = nullptr;               // the transitions; null: the entry state is held
    RigModel model{};                               // what is drawn for it

    // The facts of `state`; NO_ANIMATOR_STATE gives a "None" state of length 1.
    const AnimatorStateInfo& StateInfo(AnimatorState state) const;
};

// The engine's own rig: parameters only; the machine stays at NO_ANIMATOR_STATE and
// takes no trigger; nothing is drawn.
inline constexpr AnimatorRigDef NO_RIG{"none", {}, {}};

// Rigs by name, for scene files and code.
class AnimatorRigRegistry {
public:
    // Registers `rig` (a static definition) under rig.name. A second rig of a name, or a
    // definition that cannot run (entry not among its states, a clip of length <= 0,
    // parameters beyond Animator::MAX_PARAMETERS or two of one id), is a programming
    // error: assert; refused (false) where asserts are off.
    static bool Register(const AnimatorRigDef& rig);
    // The rig registered as `name` ("none" is NO_RIG), or nullptr.
    static const AnimatorRigDef* Find(std::string_view name);
    // The names of every rig, "none" first, the rest sorted (for messages and tools).
    static std::vector<std::string> Names();
};

// Registers a static AnimatorRigDef by name; put it in the rig's .cpp file.
#define ENGINE_REGISTER_ANIMATOR_RIG(def)                                             \
    static const bool ENGINE_CONCAT(engineRigRegistered, __LINE__) [[maybe_unused]] = \
        ::engine::AnimatorRigRegistry::Register(def)

// A rig is written by its registered name in scene files: "rig": "door".
template <>
struct FieldTraits<const AnimatorRigDef*> : ValueFieldTraits<const AnimatorRigDef*> {
    static constexpr const char* KIND = "a rig name (\"none\" or a registered rig)";
    static bool Read(const AnimatorRigDef*& f, const FieldReader& r);
    static void Write(const AnimatorRigDef* const& f, FieldWriter& w) { w.String(f->name); }
};

}  // namespace engine
