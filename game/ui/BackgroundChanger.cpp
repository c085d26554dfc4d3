/*
 * Walks the listed units once, switching each one's whole game object by type and skipping null
 * references.
 */
#include "game/ui/BackgroundChanger.h"

#include "platform/scene/GameObject.h"

ENGINE_REGISTER_COMPONENT(BackgroundChanger);

void BackgroundChanger::Set(Enums::World::BackgroundType type) {
    for (const engine::Ref<BackgroundUnit>& unit : backgrounds) {
        if (BackgroundUnit* u = unit.Get()) u->GetGameObject()->SetActive(u->Type() == type);
    }
}
