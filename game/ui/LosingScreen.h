#pragma once
// LosingScreen: shown after a lost level, with the button that restarts it and a
// line beneath its title that says why the level was lost.

#include <string>

#include "game/flow/Enums.h"
#include "game/ui/Button.h"
#include "game/ui/DelayedScreen.h"
#include "platform/ui/Text.h"

class LosingScreen : public DelayedScreen {
    ENGINE_COMPONENT(LosingScreen)
public:
    Button* RestartButton() const { return restartButton.Get(); }
    // The reason line reads the scene's text for `reason` (empty for None).
    void SetReason(LossReason reason);
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<Button> restartButton;
    engine::Ref<engine::Text> fadedText;   // a static label of the screen
    engine::Ref<engine::Text> reasonText;  // the reason line; none: no reason is shown
    std::string stuckText;                 // the texts of the reasons
    std::string trapText;
    std::string cannotJumpText;
    std::string fellText;
};
