#pragma once
// HoldingObject: keeps cuttable blocks in place: its own block from the start and
// every cut piece that enters its trigger volume. A movable holder also carries
// them (they become its children).

#include "game/cutting/SlicedObject.h"
#include "game/flow/Enums.h"

class HoldingObject : public engine::Behaviour {
    ENGINE_COMPONENT(HoldingObject)
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // Parents the block for a movable holder, then locks it.
    void Hold(SlicedObject* block);

    HoldingType holdingType = HoldingType::Static;
    engine::Ref<SlicedObject> slicedObject;  // the block held from the start
};
