#pragma once
// BackgroundChanger: keeps active only the backdrops of the type the current level wants.

#include <vector>

#include "game/ui/BackgroundUnit.h"

class BackgroundChanger : public engine::Behaviour {
    ENGINE_COMPONENT(BackgroundChanger)
public:
    // Activates each unit of that type and deactivates every other, in list order.
    void Set(Enums::World::BackgroundType type);
    void Fields(engine::FieldVisitor& v) override { v("backgrounds", backgrounds); }

private:
    std::vector<engine::Ref<BackgroundUnit>> backgrounds;
};
