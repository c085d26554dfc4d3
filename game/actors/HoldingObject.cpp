/*
 * Locks blocks through one path, Hold, reached from Start for the assigned block and from the
 * trigger for those that enter later.
 */
#include "game/actors/HoldingObject.h"

#include "game/flow/Constants.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

ENGINE_REGISTER_COMPONENT(HoldingObject);

void HoldingObject::Fields(engine::FieldVisitor& v) {
    v("holdingType", holdingType);
    v("slicedObject", slicedObject);
    v("piecesFallFree", piecesFallFree);
}

void HoldingObject::Start() {
    // With no block assigned, holding begins with the first one to enter the trigger.
    if (SlicedObject* block = slicedObject.Get()) Hold(block);
}

void HoldingObject::OnTriggerEnter(engine::Collider* other) {
    if (other->GetGameObject()->Layer() != Constants::LayersIds::SLICED_OBJECT_ID) return;
    // A collider on the block layer without a block component is left alone.
    if (SlicedObject* block = other->GetComponent<SlicedObject>()) Hold(block);
}

void HoldingObject::Hold(SlicedObject* block) {
    // Only the parenting depends on the type; the lock applies to every holder.
    if (holdingType == HoldingType::Movable) block->GetTransform()->SetParent(GetTransform(), true);
    block->Lock();
}
