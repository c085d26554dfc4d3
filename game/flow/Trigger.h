#pragma once
// Trigger: reports entries of colliders on the layers of its mask into its trigger volume.

#include <cstdint>

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"

class Trigger : public engine::Behaviour {
    ENGINE_COMPONENT(Trigger)
public:
    engine::Event<> OnEnter;  // each entry of a collider on a masked layer

    void OnTriggerEnter(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& v) override { v("checkLayer", checkLayer); }

private:
    uint32_t checkLayer = 0;  // bit n stands for layer n
};
