/*
 * Hides the screens through their own Enable, so GameScreen also writes its level label and the
 * delayed ones shrink to zero.
 */
#include "game/ui/SceneUI.h"

ENGINE_REGISTER_COMPONENT(SceneUI);

void SceneUI::Fields(engine::FieldVisitor& v) {
    v("gameScreen", gameScreen, engine::Required());
    v("completeScreen", completeScreen, engine::Required());
    v("losingScreen", losingScreen, engine::Required());
}

void SceneUI::Start() {
    gameScreen->Enable(false);
    completeScreen->Enable(false);
    losingScreen->Enable(false);
}
