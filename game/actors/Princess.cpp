/*
 * Shows the effects object on request; Finish then raises the animation trigger, starts both cage
 * tweens together and hides the effects at once, without waiting for the cage.
 */
#include "game/actors/Princess.h"

#include "platform/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(Princess);

void Princess::Fields(engine::FieldVisitor& v) {
    v("animator", animator, engine::Required());
    v("cage", cage, engine::Required());
    v("particleEffectsObject", particleEffectsObject, engine::Required());
}

void Princess::StartEffects() { particleEffectsObject->SetActive(true); }

void Princess::Finish() {
    animator->SetTrigger("Finish");
    engine::Transform& c = *cage;
    // The goal is relative to the present height: from y 1.5 the cage rises to 21.5.
    engine::Tween::MoveY(c, c.Position().y + 20.0f, 1.0f);
    engine::Tween::Scale(c, engine::Vector3::Zero(), 1.0f);
    particleEffectsObject->SetActive(false);
}
