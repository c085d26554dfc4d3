#pragma once
// LevelManager: decides which level is played, instantiates its template under
// the level parent, passes the level's outcome on, stores progress and reports
// level starts, wins and failures to analytics.
//
// Levels are played in the order of `levels`; once the last one is won, play
// goes on without end with levels drawn from `levelsWithoutTutotials` so that
// none repeats before all were drawn (within one run of the app).
// A stored index that does not fit the list in use, or an empty replay pool,
// is recovered from with one log line: the first level of the list in use
// (of `levels` when the pool is empty) is played.

#include <cstdint>
#include <vector>

#include "game/flow/Level.h"
#include "game/flow/RandomNoRepeate.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

class LevelManager : public engine::Behaviour {
    ENGINE_COMPONENT(LevelManager)
public:
    engine::Event<> OnLevelCompleted;  // the level was won; progress already stored
    engine::Event<> OnLevelNotPassed;  // the level was lost
    engine::Event<> OnLevelLoaded;     // a new copy of a level has started

    void Start() override;
    // Destroys the current copy and instantiates the level the stored progress points to.
    void LoadLevel();
    // Replays the current level from its start; stored progress is not read.
    void RestartLevel();
    // The same steps as RestartLevel.
    void ChangeLevel();
    // The running copy, or nullptr before the first load.
    Level* CurrentLevel() const { return currentLevel.Get(); }
    // Index of the level in use, in the list in use (for tools and reports).
    int32_t CurrentLevelNumber() const { return currentLevelNumber; }
    bool AllLevelsCompleted() const { return allLevelsCompleted; }
    // The scene's lists of level templates: all levels in play order, and the replay pool.
    const std::vector<engine::Ref<Level>>& Levels() const { return levels; }
    const std::vector<engine::Ref<Level>>& LevelsWithoutTutorials() const { return levelsWithoutTutotials; }
    // For level designers' runs: both lists become this one template. Call before the first frame.
    void PlayOnly(Level* levelTemplate);

    void Fields(engine::FieldVisitor& v) override;

private:
    void LevelLoaded();
    void CurrentLevel_OnLevelCompleted();
    void CurrentLevel_OnLevelLosing();
    void IncreaseLevelNumber();
    // Steps 1, 4, 5 and 6 of a load: drop the old copy, select, instantiate, subscribe.
    void InstantiateSelected();
    // The template to play now, after fixing an index that does not fit (one log line).
    Level* SelectTemplate();

    bool debug = false;                                             // always play levels[debugLevel], store nothing
    int32_t debugLevel = 0;                                         // index into levels in debug mode
    std::vector<engine::Ref<Level>> levels;                         // the full list in play order (templates)
    std::vector<engine::Ref<Level>> levelsWithoutTutotials;         // the replay pool (templates)
    engine::Ref<engine::Transform> levelParent;                     // parent of every instantiated level
    bool allLevelsCompleted = false;                                // stored "AllLevelsCompleted" is 1
    int32_t currentLevelNumber = 0;                                 // index into the list in use
    Tallowmere::Scripts::Utils::RandomNoRepeate randomLevelNumber;  // picker over the replay pool
    engine::Ref<Level> currentLevel;                                // the instantiated copy
};
