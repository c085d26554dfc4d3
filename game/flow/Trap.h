#pragma once
// Trap: relays every entry its trigger reports as the hero entering the trap.

#include "game/flow/Trigger.h"

class Trap : public engine::Behaviour {
    ENGINE_COMPONENT(Trap)
public:
    engine::Event<> OnCharacterEnter;  // each entry the trap's trigger reports

    void Start() override;
    void Fields(engine::FieldVisitor& v) override { v("trigger", trigger, engine::Required()); }

private:
    void Trigger_OnEnter();
    engine::Ref<Trigger> trigger;  // the trap's trigger volume; its mask decides what counts
};
