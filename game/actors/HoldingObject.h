#pragma once
// HoldingObject: keeps cuttable blocks in place: its own block from the start and
// every cut piece that enters its trigger volume. A movable holder also carries
// them (they become its children), and so do the pieces of a block it carries:
// a piece is made under the split block's parent, so it hangs in the holder too
// and is carried along whether or not it touches the volume.

#include "game/cutting/SlicedObject.h"
#include "game/flow/Enums.h"

class HoldingObject : public engine::Behaviour {
    ENGINE_COMPONENT(HoldingObject)
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& v) override;

    // Whether a piece cut from a block that hangs under this holder leaves it as the piece starts
    // (see piecesFallFree).
    bool PiecesFallFree() const { return piecesFallFree; }

private:
    // Parents the block for a movable holder, then locks it.
    void Hold(SlicedObject* block);

    HoldingType holdingType = HoldingType::Static;
    engine::Ref<SlicedObject> slicedObject;  // the block held from the start
    // Opt-in, off by default: a piece cut from a block that hangs under this holder is moved to the
    // holder's parent (keeping its world pose) as the piece starts, so that a piece outside the
    // volume falls free instead of being carried; one inside the volume is held (and, for a movable
    // holder, parented) again when it enters it in the next physics step.
    bool piecesFallFree = false;
};
