#pragma once
// Princess: caged at the finish of a princess level; her effects show from the
// hero's attack until she is freed, when the cage flies up and shrinks away.

#include "platform/render/Animator.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

class Princess : public engine::Behaviour {
    ENGINE_COMPONENT(Princess)
public:
    // Shows her effects.
    void StartEffects();
    // Plays "Finish", sends the cage 20 up while shrinking it to nothing over 1 s, hides the effects.
    void Finish();
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> cage;
    engine::Ref<engine::GameObject> particleEffectsObject;  // holds her effects
};
