#pragma once
// Level: the root of every level template. When it starts it wires the level's
// check triggers, traps, finish volume and hero, gives the hero his goal, counts
// the player's cuts and decides the outcome: won when the hero enters the finish
// (after an attack scene in enemy and princess levels); lost when he is stuck,
// enters a trap, stops before a gap he cannot jump with no cut left, stands when
// the check after the last cut comes, or falls off the diorama (FALL_MARGIN below
// its lowest solid, as if into a trap). The first outcome wins: every outcome
// handler first drops all outcome subscriptions, and an outcome holds: nothing
// after it sets the hero going again. "Standing" for the check after the last
// cut means not under way along his path (Character::IsMoved): a hero carried
// through a door is under way.
//
// Two timed sequences: StartMove (2 s after each cut while under way, the hero is
// told to walk on) and CheckMove (after the last cut, every 2 s, a standing hero
// loses the level). Sequences due in the same frame continue in start order, so
// after a last cut made under way the hero is told to walk before he is checked.

#include <cstdint>
#include <vector>

#include "game/actors/Character.h"
#include "game/actors/Enemy.h"
#include "game/actors/Princess.h"
#include "game/cutting/TutorialViewer.h"
#include "game/flow/Enums.h"
#include "game/flow/FinishObject.h"
#include "game/flow/Trap.h"
#include "game/flow/Trigger.h"
#include "platform/core/Event.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Behaviour.h"

class Level : public engine::Behaviour {
    ENGINE_COMPONENT(Level)
public:
    engine::Event<> OnLevelLoaded;     // once, at the end of the start-up wiring
    engine::Event<> OnFirstCutIsMade;  // at the first check-trigger entry
    engine::Event<> OnLevelCompleted;  // the level is won
    engine::Event<> OnLevelLosing;     // the level is lost

    // Units below the lowest solid of the level at which a falling hero is lost.
    static constexpr float FALL_MARGIN = 2.0f;

    void Start() override;
    // Watches for the hero falling off the level.
    void Update() override;
    // Called by the game controller once per cut the cutter reports.
    void CutIsMade();

    Enums::World::BackgroundType BackgroundType() const { return backgroundType; }
    ::LevelCompletionType LevelCompletionType() const { return levelCompletionType; }
    // The level's budget of cuts (not the cuts left).
    int32_t AvailableNumberOfCuts() const { return availableNumberOfCuts; }
    // Why the level was lost (None before a loss): the trap, the gap he could not jump,
    // or, when he got stuck or stood still, whether he had fallen more than FALL_DEPTH
    // below where he started.
    ::LossReason LossReason() const { return lossReason; }
    static constexpr float FALL_DEPTH = 0.6f;  // units

    void Fields(engine::FieldVisitor& v) override;

private:
    void CheckTrigger_OnEnter();
    void Character_OnStuck();
    void Trap_OnCharacterEnter();
    void Character_OnCantJump();
    void FinishObject_OnFinished();
    // World y of the bottom of the lowest solid collider of the level, but the hero's.
    float LowestSolid() const;
    void CharacterEnemyAttacked();
    void CharacterPrincessAttacked();
    // Drops every outcome subscription (finish, stuck, cannot-jump, traps) and the check
    // triggers, so that nothing after the outcome sets the hero going again.
    void Disarm();
    // Unsubscribes CheckTrigger_OnEnter from every check trigger still there.
    void DropCheckTriggers();
    // Disarmed, the hero falls, the level is lost for `reason` (a trap; falling off the level).
    void FallAndLose(::LossReason reason);
    // Disarmed loss for `reason` (Stuck turns into Fell below the start): the hero already
    // handled, OnLevelLosing, run over.
    void Lose(::LossReason reason);
    // Celebration (unless already playing) and OnLevelCompleted.
    void Win();
    engine::Coroutine StartMove();
    engine::Coroutine CheckMove();

    int32_t availableNumberOfCuts = 0;  // the budget
    Enums::World::BackgroundType backgroundType = Enums::World::BackgroundType::Cottage;
    ::LevelCompletionType levelCompletionType = ::LevelCompletionType::ReachFinishLine;
    engine::Ref<engine::ParticleSystem> finishParticleEffects;  // the celebration
    engine::Ref<Character> character;
    engine::Ref<Princess> princess;                   // read only in a princess level
    engine::Ref<Enemy> enemy;                         // read only in an enemy level
    engine::Ref<FinishObject> finishObject;           // the finish volume; its transform is the hero's goal
    std::vector<engine::Ref<Trigger>> checkTriggers;  // the first entry into any sets the hero going
    bool levelStarted = false;                        // from the first check-trigger entry until the outcome
    int32_t numberOfCuts = 0;                         // cuts left, never below 0
    std::vector<engine::Ref<Trap>> traps;             // active traps found at start
    engine::Ref<TutorialViewer> tutorialViewer;       // found at start, or none
    bool watchingFall = false;                        // from start until the outcome
    float fallLine = 0.0f;                            // world y below which the hero has fallen off
    float startHeight = 0.0f;                         // the hero's feet at the start
    ::LossReason lossReason = ::LossReason::None;
};
