#pragma once
// BackgroundUnit: the root of one backdrop, tagged with the backdrop type it shows.

#include "game/flow/Enums.h"
#include "platform/scene/Behaviour.h"

class BackgroundUnit : public engine::Behaviour {
    ENGINE_COMPONENT(BackgroundUnit)
public:
    Enums::World::BackgroundType Type() const { return type; }
    void Fields(engine::FieldVisitor& v) override { v("type", type); }

private:
    Enums::World::BackgroundType type = Enums::World::BackgroundType::Cottage;
};
