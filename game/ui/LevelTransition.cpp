#include "game/ui/LevelTransition.h"

ENGINE_REGISTER_COMPONENT(LevelTransition);

void LevelTransition::Fields(engine::FieldVisitor& v) {
    v("transition", transition);
    v("completeScreen", completeScreen);
    v("losingScreen", losingScreen);
    v("seconds", seconds);
}

void LevelTransition::Start() {
    if (CompleteScreen* s = completeScreen.Get()) {
        s->OnEnableAll.Subscribe(this, &LevelTransition::Screen_OnEnableAll);
        if (Button* b = s->CompleteButton()) b->OnClick.Subscribe(this, &LevelTransition::Button_OnClick);
    }
    if (LosingScreen* s = losingScreen.Get()) {
        s->OnEnableAll.Subscribe(this, &LevelTransition::Screen_OnEnableAll);
        if (Button* b = s->RestartButton()) b->OnClick.Subscribe(this, &LevelTransition::Button_OnClick);
    }
}

void LevelTransition::Screen_OnEnableAll(bool shown) {
    if (shown) {
        if (engine::ScreenTransition* t = transition.Get()) t->Arm(true);
    }
}

void LevelTransition::Button_OnClick() {
    if (engine::ScreenTransition* t = transition.Get()) t->Start(seconds);
}
