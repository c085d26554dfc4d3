#include "app/windowed/GameKeys.h"

#include "game/ui/SceneUI.h"

namespace cutpath {

namespace {
// Clicks the restart button of the screen that shows one: the game screen's
// restart, or the losing screen's retry. False when neither is shown.
bool PressRestart(engine::Scene& scene) {
    SceneUI* ui = scene.FindObjectOfType<SceneUI>();
    if (!ui) return false;
    Button* button = nullptr;
    if (GameScreen* game = ui->GameScreen(); game && game->IsShown())
        button = game->RestartButton();
    else if (LosingScreen* losing = ui->LosingScreen(); losing && losing->IsShown())
        button = losing->RestartButton();
    if (!button) return false;
    button->OnPointerClick();
    return true;
}
}  // namespace

RestartKey::RestartKey(engine::Scene& scene) : scene_(scene) { scene.AddSystem(engine::FramePhase::UIEvents, this); }

RestartKey::~RestartKey() { scene_.RemoveSystem(this); }

void RestartKey::RunPhase(engine::Scene& scene, engine::FramePhase) {
    if (!pressed_) return;
    pressed_ = false;
    PressRestart(scene);  // with neither screen shown (the completion screen), R does nothing
}

}  // namespace cutpath
