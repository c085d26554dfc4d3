/*
 * Filters physics entries by the other collider's layer: a mask of 5 (binary 101) passes layers 0
 * and 2, a mask of 0 none.
 */
#include "game/flow/Trigger.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

ENGINE_REGISTER_COMPONENT(Trigger);

void Trigger::OnTriggerEnter(engine::Collider* other) {
    const int layer = other->GetGameObject()->Layer();
    if ((checkLayer >> layer) & 1u) OnEnter.Invoke();
}
