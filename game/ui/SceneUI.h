/*
 * Gives other code one place to reach the three screens, through getters that return plain
 * pointers taken from the scene references.
 */
#pragma once
// SceneUI: holder of the three game screens; hides them all when it starts.

#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LosingScreen.h"
#include "platform/scene/Behaviour.h"

class SceneUI : public engine::Behaviour {
    ENGINE_COMPONENT(SceneUI)
public:
    ::GameScreen* GameScreen() const { return gameScreen.Get(); }
    ::CompleteScreen* CompleteScreen() const { return completeScreen.Get(); }
    ::LosingScreen* LosingScreen() const { return losingScreen.Get(); }
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // The leading :: names the class, because inside SceneUI the getter of the same name hides it.
    engine::Ref<::GameScreen> gameScreen;
    engine::Ref<::CompleteScreen> completeScreen;
    engine::Ref<::LosingScreen> losingScreen;
};
