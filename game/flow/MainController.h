#pragma once
// MainController: the spine of the game. Wires the screens' buttons and the
// level manager's and cutter's events to its handlers, loads the stored level,
// and turns each outcome into screen changes, cutter lock, haptic pulse and
// counter update. Holds no game state of its own.

#include "game/cutting/Cutter.h"
#include "game/flow/LevelManager.h"
#include "game/ui/BackgroundChanger.h"
#include "game/ui/SceneUI.h"
#include "platform/scene/Behaviour.h"

namespace Gameplay {

class MainController : public engine::Behaviour {
    ENGINE_COMPONENT(MainController)
public:
    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void StartGame();
    void RestartGame();
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed();
    void Cutter_OnCutIsMade(int availableNumberOfCuts);

    engine::Ref<SceneUI> sceneUI;                      // holder of the three screens
    engine::Ref<LevelManager> levelManager;            // the level progression
    engine::Ref<Cutter> cutter;                        // the swipe cutter
    engine::Ref<BackgroundChanger> backgroundChanger;  // the backdrop selector
};

}  // namespace Gameplay
