#pragma once
// CompleteScreen: shown after a won level, with the button that goes on to the next level.

#include "game/ui/Button.h"
#include "game/ui/DelayedScreen.h"
#include "platform/ui/Text.h"

class CompleteScreen : public DelayedScreen {
    ENGINE_COMPONENT(CompleteScreen)
public:
    Button* CompleteButton() const { return completeButton.Get(); }
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<Button> completeButton;
    engine::Ref<engine::Text> text;  // a static label of the screen
};
