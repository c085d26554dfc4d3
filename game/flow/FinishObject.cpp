/*
 * Filters trigger entries by layer; a hero with several colliders can raise OnFinished more than
 * once.
 */
#include "game/flow/FinishObject.h"

#include "game/flow/Constants.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

ENGINE_REGISTER_COMPONENT(FinishObject);

void FinishObject::OnTriggerEnter(engine::Collider* other) {
    if (other->GetGameObject()->Layer() == Constants::LayersIds::CHARACTER_ID) OnFinished.Invoke();
}
