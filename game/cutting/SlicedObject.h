#pragma once
// SlicedObject: a cuttable block. Slice hands a plane to the mesh splitter, which
// replaces the block by pieces that are cuttable blocks themselves. When a block
// or piece starts, it is released to physics unless whole, and pushed up a frame later.

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Geometry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Behaviour.h"
#include "platform/slicing/MeshSplitterComponent.h"

class SlicedObject : public engine::Behaviour {
    ENGINE_COMPONENT(SlicedObject)
public:
    engine::Event<> OnCutted;  // at the beginning of every Slice

    bool IsWhole = false;  // never cut; set per block in the level template

    // Cuts this block with a world plane (its pieces replace it at the end of the frame);
    // returns the pieces made (none when the block was split already).
    std::vector<engine::GameObject*> Slice(const engine::Plane& plane);
    // Freezes the block: its pending push never comes and its body turns kinematic.
    void Lock();
    engine::MeshSplitterComponent* MeshSplitter() const { return meshSplitter.Get(); }

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // Releases a piece to physics, waits a frame, pushes it up.
    engine::Coroutine StartSequence();

    engine::Ref<engine::MeshSplitterComponent> meshSplitter;  // the splitter on the same object
    engine::Ref<engine::Rigidbody> rigidbody;                 // the block's body
};
