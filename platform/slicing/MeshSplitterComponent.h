#pragma once
// MeshSplitterComponent: splits its mesh-bearing object by world planes into pieces.
//
// Each non-empty part of the mesh becomes a piece: a copy of the object with all
// its components and children (references inside remapped to the copy), at the
// object's world pose under its parent, with the part as the mesh of its
// MeshFilter and MeshCollider, on the object's layer. A piece's Rigidbody gets
// the object's mass shared by bounding-box volume; a piece that is not kinematic
// takes over the object's velocity at its own centre of mass and its angular
// velocity. The split object is destroyed at the end of the frame. An object is
// split once: a second call (also in the same frame) or a call on an empty mesh
// does nothing. With two or more pieces OnSplit is raised with them.

#include <span>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Geometry.h"
#include "platform/scene/Behaviour.h"

namespace engine {

class GameObject;

class MeshSplitterComponent final : public Behaviour {
    ENGINE_COMPONENT(MeshSplitterComponent)
public:
    Event<const std::vector<GameObject*>&> OnSplit;  // the pieces, when there are two or more

    // Splits by every plane in turn (world space); returns the pieces made (none when guarded).
    std::vector<GameObject*> SplitByPlanes(std::span<const Plane> worldPlanes);
    bool IsSplit() const { return split_; }

    void Fields(FieldVisitor& v) override { v("closeCutFace", closeCutFace_); }

private:
    bool closeCutFace_ = true;  // close the cut faces of the pieces
    bool split_ = false;        // split already; not copied to pieces
};

}  // namespace engine
