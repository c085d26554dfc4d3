#pragma once
// FinishObject: the finish volume; reports colliders on the hero's layer entering it.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"

class FinishObject : public engine::Behaviour {
    ENGINE_COMPONENT(FinishObject)
public:
    engine::Event<> OnFinished;  // each entry of a collider on layer CHARACTER_ID

    void OnTriggerEnter(engine::Collider* other) override;
};
