#pragma once
// World boxes of what the renderer draws for an object and everything under it:
// the MeshFilter meshes of enabled MeshRenderers and the models of Animator rigs
// with their attachments, on active objects only. The same walk as the drawing
// backend's, without a display, for code that frames or places things on screen.
//
// Boxes are axis-aligned in world units. Draw offsets (a moment's effect) are not
// counted: the box is where the object is.

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/RigModel.h"
#include "platform/scene/GameObject.h"

namespace engine {

// The transform's own local matrix: T * R * S of its local pose.
Matrix4x4 LocalMatrix(const Transform& t);
// Local to world: the product of the local matrices from the root down to `t`.
Matrix4x4 WorldMatrix(const Transform& t);
// World bounds of local `box` under `m` (the box of its eight transformed corners).
Bounds TransformBounds(const Matrix4x4& m, const Bounds& box);

// Which poses of a rig's model count.
enum class RigPoses {
    Current,  // the pose the Animator shows now
    // Every pose its states take (each state's clip at every eighth of its length, and the
    // pose now), each turned to any heading about the object's up axis: everywhere the
    // model may reach while it stands where it is and turns about.
    Reach,
};

// The box of everything drawn under `root` (root included); false, and `out` left as
// it was, when nothing under it is drawn. `scratch` holds posed parts between calls
// (its capacity is reused). With Reach, `states` names the rig states that count
// (by their names in the rig's table; empty: every state).
bool DrawnBounds(const GameObject& root, RigPoses poses, Bounds& out, std::vector<RigPart>& scratch,
                 std::span<const std::string_view> states = {});

}  // namespace engine
