/*
 * Keeps the wording of the loss reasons as fields, from which SetReason picks one. It doesn't show
 * the screen; that is left to Enable.
 */
#include "game/ui/LosingScreen.h"

ENGINE_REGISTER_COMPONENT(LosingScreen);

void LosingScreen::Fields(engine::FieldVisitor& v) {
    DelayedScreen::Fields(v);
    v("restartButton", restartButton, engine::Required());
    v("fadedText", fadedText);
    v("reasonText", reasonText);
    v("stuckText", stuckText);
    v("trapText", trapText);
    v("cannotJumpText", cannotJumpText);
    v("fellText", fellText);
}

void LosingScreen::SetReason(LossReason reason) {
    engine::Text* line = reasonText.Get();
    if (!line) return;
    // Without a default case, a reason added to the enum but not here would leave the previous
    // text standing.
    switch (reason) {
        case LossReason::Stuck: line->SetText(stuckText); break;
        case LossReason::Trap: line->SetText(trapText); break;
        case LossReason::CannotJump: line->SetText(cannotJumpText); break;
        case LossReason::Fell: line->SetText(fellText); break;
        case LossReason::None: line->SetText(""); break;
    }
}
