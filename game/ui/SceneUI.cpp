#include "game/ui/SceneUI.h"

ENGINE_REGISTER_COMPONENT(SceneUI);

void SceneUI::Fields(engine::FieldVisitor& v) {
    v("gameScreen", gameScreen);
    v("completeScreen", completeScreen);
    v("losingScreen", losingScreen);
}

void SceneUI::Start() {
    gameScreen->Enable(false);
    completeScreen->Enable(false);
    losingScreen->Enable(false);
}
