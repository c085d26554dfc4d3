#include "app/windowed/GameKeys.h"

#include "game/ui/SceneUI.h"
#include "platform/scene/Scene.h"

namespace cutpath {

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

}  // namespace cutpath
