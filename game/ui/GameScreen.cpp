/*
 * Fills the labels from Statistics and a stored budget. UpdateTotalCountOfCuts has to come before
 * UpdateAvailableCountOfCuts, which prints the stored total: 2 left of 5 reads "2/5".
 */
#include "game/ui/GameScreen.h"

#include <string>

#include "game/flow/Statistics.h"

ENGINE_REGISTER_COMPONENT(GameScreen);

void GameScreen::Fields(engine::FieldVisitor& v) {
    CanvasGroupBased::Fields(v);
    v("currentLevel", currentLevel, engine::Required());
    v("availableCountOfCuts", availableCountOfCuts, engine::Required());
    v("restartButton", restartButton, engine::Required());
}

// The label is rewritten on hiding too; the timed Enable isn't overridden and leaves it as it was.
void GameScreen::Enable(bool enabled) {
    CanvasGroupBased::Enable(enabled);
    currentLevel->SetText("LEVEL " + std::to_string(Statistics::Level()));
}

void GameScreen::UpdateCurrentLevelText() { currentLevel->SetText(std::to_string(Statistics::Level())); }

void GameScreen::UpdateAvailableCountOfCuts(int availableNumber) {
    availableCountOfCuts->SetText(std::to_string(availableNumber) + "/" + std::to_string(totalCountOfCuts));
}

void GameScreen::UpdateTotalCountOfCuts(int total) { totalCountOfCuts = total; }
