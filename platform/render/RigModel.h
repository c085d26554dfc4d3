#pragma once
// RigModel: how a rig's model is drawn, in engine terms: a pose function that
// lists the model's parts (unit shapes with a matrix and a colour) for one moment
// of the Animator's state, and models attached to named children of the rig's
// object. No GL here: a renderer draws each part's shape at its matrix.
//
// A model stands on its object's origin and is posed from the Animator's state
// and clocks alone, so the same input gives the same parts. Pose functions are
// called every frame a model is drawn: they append to a list the renderer keeps
// (its capacity is reused) and allocate nothing themselves.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/render/Matrix4x4.h"

namespace engine {

// A state of a rig's machine: its index in the rig's state table (AnimatorRig.h).
using AnimatorState = int;
// No state: the rig has none, or its machine has not run yet.
inline constexpr AnimatorState NO_ANIMATOR_STATE = -1;

// The unit shapes models are built from, centred on the origin: a box of edge 1,
// a sphere of diameter 1 and a cylinder of diameter 1 and height 1 along y (capped).
enum class PartShape : uint8_t { Box, Sphere, Cylinder };

// One shape of a model: its unit shape, where the unit shape goes in the model
// object's local space (scale included), and its colour (outside and cut faces).
struct RigPart {
    PartShape shape = PartShape::Box;
    Matrix4x4 local;
    Color color;
};

// The moment a model is posed at, as the Animator reports it.
struct RigPoseInput {
    AnimatorState state = NO_ANIMATOR_STATE;  // Animator::CurrentState()
    float stateTime = 0.0f;                   // seconds in that state
    float normalizedTime = 0.0f;              // Animator::NormalizedTime(): 0..1 through the state's clip
};

// Appends the parts of a model at `pose` to `out`, in the model object's local space.
using RigPoseFunction = void (*)(const RigPoseInput& pose, std::vector<RigPart>& out);

// A model drawn at a direct child of the rig's object, at the child's own world
// matrix (scale included), while the child is active and not scaled flat. The
// child is found by name each frame; an object without it draws no attachment.
struct RigAttachment {
    std::string_view child;  // the child object's name
    RigPoseFunction pose;    // its parts, in the child's local space; posed at the rig's moment
};

// What a renderer draws for an Animator of the rig.
struct RigModel {
    RigPoseFunction pose = nullptr;                // the model on the rig's object; null: nothing drawn
    std::span<const RigAttachment> attachments{};  // drawn after the model, in order
};

}  // namespace engine
