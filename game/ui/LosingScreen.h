#pragma once
// LosingScreen: shown after a lost level, with the button that restarts it.

#include "game/ui/Button.h"
#include "game/ui/DelayedScreen.h"
#include "platform/ui/Text.h"

class LosingScreen : public DelayedScreen {
    ENGINE_COMPONENT(LosingScreen)
public:
    Button* RestartButton() const { return restartButton.Get(); }
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<Button> restartButton;
    engine::Ref<engine::Text> fadedText;  // a static label of the screen
};
