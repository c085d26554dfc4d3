/*
 * Control here goes round in a loop. A load ends in LevelManager_OnLevelLoaded, which unlocks the
 * cutter and shows the game screen; an outcome event locks the cutter and shows the complete or
 * losing screen; the button on that screen then starts the next load or a restart. The four
 * references are required fields and are used without null checks.
 */
#include "game/flow/MainController.h"

#include "framework/analytics/MyAnalytics.h"
#include "game/flow/Settings.h"
#include "game/flow/Statistics.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"

namespace Gameplay {

ENGINE_REGISTER_COMPONENT(MainController);

void MainController::Fields(engine::FieldVisitor& v) {
    v("sceneUI", sceneUI, engine::Required());
    v("levelManager", levelManager, engine::Required());
    v("cutter", cutter, engine::Required());
    v("backgroundChanger", backgroundChanger, engine::Required());
}

void MainController::Awake() { engine::Application::SetTargetFrameRate(60); }

void MainController::Start() {
    // All handlers are attached before LoadLevel below, so that the OnLevelLoaded of the very
    // first level already finds its listener.
    sceneUI->GameScreen()->RestartButton()->OnClick.Subscribe(this, &MainController::RestartGame);
    sceneUI->CompleteScreen()->CompleteButton()->OnClick.Subscribe(this, &MainController::StartGame);
    sceneUI->LosingScreen()->RestartButton()->OnClick.Subscribe(this, &MainController::RestartGame);
    levelManager->OnLevelCompleted.Subscribe(this, &MainController::LevelManager_OnLevelCompleted);
    levelManager->OnLevelLoaded.Subscribe(this, &MainController::LevelManager_OnLevelLoaded);
    levelManager->OnLevelNotPassed.Subscribe(this, &MainController::LevelManager_OnLevelNotPassed);
    cutter->OnCutIsMade.Subscribe(this, &MainController::Cutter_OnCutIsMade);
    sceneUI->GameScreen()->UpdateCurrentLevelText();
    levelManager->LoadLevel();
}

void MainController::StartGame() { levelManager->LoadLevel(); }

// Serves the restart buttons of both the game screen and the losing screen, so the LevelFailed
// report goes out for either. A level must have been loaded before, since CurrentLevel() is used
// unchecked. The cutter's lock and cut budget are not touched here; LevelManager_OnLevelLoaded
// sets them.
void MainController::RestartGame() {
    levelManager->RestartLevel();
    sceneUI->LosingScreen()->Enable(false);
    GameScreen* game = sceneUI->GameScreen();
    game->UpdateCurrentLevelText();
    const int n = levelManager->CurrentLevel()->AvailableNumberOfCuts();
    game->UpdateTotalCountOfCuts(n);
    game->UpdateAvailableCountOfCuts(n);
    game->Enable(true);
    Tallowmere::Scripts::MyAnalytics::MyAnalytics::LevelFailed(0, 0);
}

// Nothing is spent yet, so one number fills all three places: a level with 3 cuts gives the cutter
// 3, the total 3 and the remaining count 3.
void MainController::LevelManager_OnLevelLoaded() {
    Level* level = levelManager->CurrentLevel();
    const int n = level->AvailableNumberOfCuts();
    backgroundChanger->Set(level->BackgroundType());
    sceneUI->CompleteScreen()->Enable(false);
    cutter->Locked = false;
    cutter->AvailableNumberOfCuts = n;
    GameScreen* game = sceneUI->GameScreen();
    game->UpdateCurrentLevelText();
    game->UpdateTotalCountOfCuts(n);
    game->UpdateAvailableCountOfCuts(n);
    game->Enable(true);
}

void MainController::LevelManager_OnLevelCompleted() {
    cutter->Locked = true;
    if (Settings::VibrationEnabled()) engine::Haptics::Pulse(engine::HapticPulse::Success);
    // Level() reads 1 when nothing is stored, so the first win stores 2.
    Statistics::SetLevel(Statistics::Level() + 1);
    cutter->CutterVisualizator()->Enable(false);
    sceneUI->GameScreen()->Enable(false);
    sceneUI->CompleteScreen()->Enable(true);
}

void MainController::LevelManager_OnLevelNotPassed() {
    cutter->Locked = true;
    if (Settings::VibrationEnabled()) engine::Haptics::Pulse(engine::HapticPulse::Failure);
    cutter->CutterVisualizator()->Enable(false);
    sceneUI->GameScreen()->Enable(false);
    // The reason is set before the screen is enabled, so it appears with the right text; without a
    // current level it is left as it was.
    if (const Level* level = levelManager->CurrentLevel()) sceneUI->LosingScreen()->SetReason(level->LossReason());
    sceneUI->LosingScreen()->Enable(true);
}

void MainController::Cutter_OnCutIsMade(int availableNumberOfCuts) {
    // The count is refreshed before the level hears of the cut, so if the level answers with an
    // outcome, that outcome's screen changes come last.
    sceneUI->GameScreen()->UpdateAvailableCountOfCuts(availableNumberOfCuts);
    levelManager->CurrentLevel()->CutIsMade();
}

}  // namespace Gameplay
