#pragma once
// LevelTransition: the short change into the next level. While the completion or the
// losing screen is up and the pointer is down (a press that may become the button's
// click), the screen transition keeps the picture; the screen's button (next level,
// retry) starts it, so the new level opens out of the old picture instead of
// appearing at once. The level itself loads as the button says, at once. Keeping
// only while pressed spares the drawing a copy of every frame the screen stands idle.

#include "game/ui/CompleteScreen.h"
#include "game/ui/LosingScreen.h"
#include "platform/render/ScreenTransition.h"
#include "platform/scene/Behaviour.h"

class LevelTransition : public engine::Behaviour {
    ENGINE_COMPONENT(LevelTransition)
public:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Button_OnClick();

    engine::Ref<engine::ScreenTransition> transition;  // on the camera
    engine::Ref<CompleteScreen> completeScreen;
    engine::Ref<LosingScreen> losingScreen;
    float seconds = 0.5f;  // of the change
};
