/*
 * Drives the screen transition from two sides: Update arms or disarms it every frame, and a click
 * on either screen's button begins it. Start subscribes one handler to both buttons, passing over
 * a missing screen or button.
 */
#include "game/ui/LevelTransition.h"

#include "platform/input/Input.h"

ENGINE_REGISTER_COMPONENT(LevelTransition);

void LevelTransition::Fields(engine::FieldVisitor& v) {
    v("transition", transition);
    v("completeScreen", completeScreen);
    v("losingScreen", losingScreen);
    v("seconds", seconds);
}

void LevelTransition::Start() {
    if (CompleteScreen* s = completeScreen.Get()) {
        if (Button* b = s->CompleteButton()) b->OnClick.Subscribe(this, &LevelTransition::Button_OnClick);
    }
    if (LosingScreen* s = losingScreen.Get()) {
        if (Button* b = s->RestartButton()) b->OnClick.Subscribe(this, &LevelTransition::Button_OnClick);
    }
}

void LevelTransition::Update() {
    engine::ScreenTransition* t = transition.Get();
    if (!t) return;
    const CompleteScreen* complete = completeScreen.Get();
    const LosingScreen* losing = losingScreen.Get();
    // IsShown turns true only after DelayedScreen's wait, so a press during that delay doesn't arm
    // the transition.
    const bool screenUp = (complete && complete->IsShown()) || (losing && losing->IsShown());
    const bool pressed = engine::Input::GetMouseButton(engine::Input::PRIMARY_BUTTON) ||
                         engine::Input::GetMouseButtonDown(engine::Input::PRIMARY_BUTTON);
    // Passes false as well, which withdraws the arming once the press ends.
    t->Arm(screenUp && pressed);
}

void LevelTransition::Button_OnClick() {
    if (engine::ScreenTransition* t = transition.Get()) t->Begin(seconds);
}
