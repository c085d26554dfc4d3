#pragma once
// GameScreen: the heads-up screen during play: level number, cuts left of the budget, restart.

#include "game/ui/Button.h"
#include "game/ui/CanvasGroupBased.h"
#include "platform/ui/Text.h"

class GameScreen : public CanvasGroupBased {
    ENGINE_COMPONENT(GameScreen)
public:
    using CanvasGroupBased::Enable;
    // Base Enable, then the level label reads "LEVEL " and the player-facing level.
    void Enable(bool enabled) override;
    // The level label reads the bare player-facing level number.
    void UpdateCurrentLevelText();
    // The cuts label reads "{available}/{total}".
    void UpdateAvailableCountOfCuts(int availableNumber);
    // Stores the level's budget for the cuts label; the labels are not touched.
    void UpdateTotalCountOfCuts(int totalCountOfCuts);
    Button* RestartButton() const { return restartButton.Get(); }

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Text> currentLevel;          // shows the level number
    engine::Ref<engine::Text> availableCountOfCuts;  // shows cuts left and budget
    engine::Ref<Button> restartButton;
    int totalCountOfCuts = 0;  // the level's budget; 0 until first set
};
