/*
 * Chooses a level template, puts a copy of it into the scene and turns the copy's outcome into
 * stored progress and events of its own. A copy is followed in two stages: first only its
 * OnLevelLoaded, then, from LevelLoaded on, its win and loss, which are both dropped as soon as
 * one arrives. A win moves currentLevelNumber on and saves it, while loading, restarting and
 * changing level all build whatever that number selects. The number indexes the full list until
 * allLevelsCompleted is set, and the replay pool after that.
 */
#include "game/flow/LevelManager.h"

#include <string>

#include "framework/analytics/MyAnalytics.h"
#include "game/flow/Constants.h"
#include "game/flow/ProgressRules.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/services/DebugLog.h"
#include "platform/storage/StoredSettings.h"

ENGINE_REGISTER_COMPONENT(LevelManager);

using Analytics = Tallowmere::Scripts::MyAnalytics::MyAnalytics;
using Keys = Constants::StoredSettingsKeyNames;

void LevelManager::Fields(engine::FieldVisitor& v) {
    v("debug", debug);
    v("debugLevel", debugLevel);
    v("levels", levels, engine::Required(1));
    v("levelsWithoutTutotials", levelsWithoutTutotials, engine::Required());
    v("levelParent", levelParent);
}

void LevelManager::Start() {
    const int32_t k = static_cast<int32_t>(levelsWithoutTutotials.size());
    // Numbers drawn here are used as indices into the replay pool, so the range is that list's
    // size and not the full list's.
    randomLevelNumber.SetCount(k);
    Analytics::SetUniqueLevelsCount(k);
    // Before the first win is stored: another run on the same data folder then never lowers the progress.
    RegisterProgressKeepRules(engine::StoredSettings::Global(), static_cast<int32_t>(levels.size()));
}

// Makes both lists the same single level, so the template is found whether or not all levels are
// completed; a stored number above 0 is brought back to 0 by SelectTemplate. Start reads the
// pool's size for the random draw, so this has to come before Start for that count to be 1.
void LevelManager::PlayOnly(Level* levelTemplate) {
    levels = {engine::Ref<Level>(levelTemplate)};
    levelsWithoutTutotials = levels;
    debug = false;
}

void LevelManager::LoadLevel() {
    engine::StoredSettings& store = engine::StoredSettings::Global();
    currentLevelNumber = store.GetInt(Keys::CURRENT_LEVEL_NUMBER, 0);
    allLevelsCompleted = store.GetInt(Keys::ALL_LEVELS_COMPLETED, 0) == 1;
    InstantiateSelected();
}

// Repeats the level after a loss, because a loss leaves currentLevelNumber alone.
void LevelManager::RestartLevel() { InstantiateSelected(); }

// Needs no step of its own to advance: IncreaseLevelNumber has already moved the number on when
// the win was reported.
void LevelManager::ChangeLevel() { InstantiateSelected(); }

Level* LevelManager::SelectTemplate() {
    if (debug) {
        if (debugLevel >= 0 && debugLevel < static_cast<int32_t>(levels.size())) return levels[debugLevel].Get();
        engine::Debug::Log("LevelManager: debugLevel " + std::to_string(debugLevel) + " is not an index of the " +
                           std::to_string(levels.size()) + " levels; playing the first");
        return levels.empty() ? nullptr : levels.front().Get();
    }
    // The same number means a different level in each list, so the list must be settled before the
    // range check below.
    const bool usePool = allLevelsCompleted && !levelsWithoutTutotials.empty();
    if (allLevelsCompleted && !usePool) {
        engine::Debug::Log("LevelManager: the replay pool is empty; playing from the full list");
    }
    const std::vector<engine::Ref<Level>>& list = usePool ? levelsWithoutTutotials : levels;
    if (list.empty()) {
        engine::Debug::Log("LevelManager: no levels to play");
        return nullptr;
    }
    // A stored number can be too large for the list in use: 12 with 10 levels gives 0. The
    // correction is made in memory only; the store changes at the next win.
    if (currentLevelNumber < 0 || currentLevelNumber >= static_cast<int32_t>(list.size())) {
        engine::Debug::Log("LevelManager: stored level " + std::to_string(currentLevelNumber) + " does not fit the " +
                           std::to_string(list.size()) + " levels in use; playing the first");
        currentLevelNumber = 0;
    }
    return list[currentLevelNumber].Get();
}

void LevelManager::InstantiateSelected() {
    // The old copy may be in either stage, waiting to load or being played, so all three
    // subscriptions are dropped.
    if (Level* old = currentLevel.Get()) {
        // The copy lives on until the frame's end: nothing it reports meanwhile reaches us.
        old->OnLevelCompleted.Unsubscribe(this, &LevelManager::CurrentLevel_OnLevelCompleted);
        old->OnLevelLosing.Unsubscribe(this, &LevelManager::CurrentLevel_OnLevelLosing);
        old->OnLevelLoaded.Unsubscribe(this, &LevelManager::LevelLoaded);
        GetScene()->Destroy(old->GetGameObject());
    }
    // Cleared before the choice, so that if no template is found there is no current level instead
    // of one about to be destroyed.
    currentLevel.Reset();
    Level* tmpl = SelectTemplate();
    if (!tmpl) return;
    // A level plays the same however it was reached (the first load, a restart, the next level):
    // its copy draws the run's random sequence from its start, and the physics world starts anew
    // at the next step, with nothing of the old copy's history in it.
    engine::Random::RestartSequence();
    GetScene()->Extension<engine::PhysicsScene>().StartAnewAtNextStep();
    engine::Transform* parent = levelParent.Get();
    engine::GameObject* copy = GetScene()->Instantiate(*tmpl->GetGameObject(), parent);
    Level* level = copy->GetComponent<Level>();
    currentLevel = level;
    // Level::Start records world heights for its fall checks, so the copy has to be in position
    // before it starts.
    if (parent) copy->GetTransform()->SetPosition(parent->Position());
    // The copy raises OnLevelLoaded from its Start, so this subscription must be in place before
    // that runs.
    level->OnLevelLoaded.Subscribe(this, &LevelManager::LevelLoaded);
}

void LevelManager::LevelLoaded() {
    Level* level = currentLevel.Get();
    level->OnLevelLoaded.Unsubscribe(this, &LevelManager::LevelLoaded);
    // Subscribed before our own OnLevelLoaded goes out, so listeners find the level fully
    // connected.
    level->OnLevelCompleted.Subscribe(this, &LevelManager::CurrentLevel_OnLevelCompleted);
    level->OnLevelLosing.Subscribe(this, &LevelManager::CurrentLevel_OnLevelLosing);
    OnLevelLoaded.Invoke();
    Analytics::LevelStart(currentLevelNumber, "easy");
}

void LevelManager::CurrentLevel_OnLevelLosing() {
    Level* level = currentLevel.Get();
    // Both outcomes are dropped, so whatever this copy reports later can neither count as a win
    // nor be announced twice.
    level->OnLevelCompleted.Unsubscribe(this, &LevelManager::CurrentLevel_OnLevelCompleted);
    level->OnLevelLosing.Unsubscribe(this, &LevelManager::CurrentLevel_OnLevelLosing);
    OnLevelNotPassed.Invoke();
    Analytics::LevelFailed(0, 0);
}

void LevelManager::CurrentLevel_OnLevelCompleted() {
    Level* level = currentLevel.Get();
    level->OnLevelCompleted.Unsubscribe(this, &LevelManager::CurrentLevel_OnLevelCompleted);
    level->OnLevelLosing.Unsubscribe(this, &LevelManager::CurrentLevel_OnLevelLosing);
    // Comes before the event, so a listener that calls ChangeLevel at once gets the next level and
    // not the one just won.
    IncreaseLevelNumber();
    OnLevelCompleted.Invoke();
    Analytics::LevelWin(0);
}

void LevelManager::IncreaseLevelNumber() {
    // Debug play leaves the stored progress untouched.
    if (debug) return;
    engine::StoredSettings& store = engine::StoredSettings::Global();
    if (allLevelsCompleted) {
        currentLevelNumber = randomLevelNumber.GetAvailable();
    } else if (currentLevelNumber > static_cast<int32_t>(levels.size()) - 2) {
        // Reached on winning the last level: with 10 levels, index 9 is above 10 - 2 = 8, while
        // index 8 still steps on to 9. The size is cast to a signed type first, so a single level
        // gives -1 and not a huge unsigned number. From here on the number is an index into the
        // replay pool.
        currentLevelNumber = randomLevelNumber.GetAvailable();
        store.SetInt(Keys::ALL_LEVELS_COMPLETED, 1);
        allLevelsCompleted = true;
    } else {
        currentLevelNumber = currentLevelNumber + 1;
    }
    if (currentLevelNumber < 0) {
        // Nothing to draw from: the replay pool is empty. The next load falls back to the full list.
        engine::Debug::Log("LevelManager: the replay pool is empty; the next level is the first of the full list");
        currentLevelNumber = 0;
    }
    // Written after the correction above, so a negative number is never stored. One Save covers
    // this key and the completed flag.
    store.SetInt(Keys::CURRENT_LEVEL_NUMBER, currentLevelNumber);
    store.Save();
}
