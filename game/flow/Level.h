#pragma once
// Level: the root of every level template; wires the level's actors when it
// starts, counts the player's cuts and announces the run's outcome.

#include <cstdint>

#include "game/flow/Enums.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"

class Level : public engine::Behaviour {
    ENGINE_COMPONENT(Level)
public:
    engine::Event<> OnLevelLoaded;     // once, at the end of the start-up wiring
    engine::Event<> OnFirstCutIsMade;  // at the first check-trigger entry
    engine::Event<> OnLevelCompleted;  // the level is won
    engine::Event<> OnLevelLosing;     // the level is lost

    void Start() override;
    // Called by the game controller once per cut the cutter reports.
    void CutIsMade();

    Enums::World::BackgroundType BackgroundType() const { return backgroundType; }
    ::LevelCompletionType LevelCompletionType() const { return levelCompletionType; }
    // The level's budget of cuts (not the cuts left).
    int32_t AvailableNumberOfCuts() const { return availableNumberOfCuts; }

    void Fields(engine::FieldVisitor& v) override;

private:
    int32_t availableNumberOfCuts = 0;  // the budget
    Enums::World::BackgroundType backgroundType = Enums::World::BackgroundType::Cottage;
    ::LevelCompletionType levelCompletionType = ::LevelCompletionType::ReachFinishLine;
    int32_t numberOfCuts = 0;  // cuts left; set from the budget at start-up, never below 0
};
