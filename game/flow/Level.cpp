/*
 * Carries one level from its wiring to its outcome, driven by events from the hero, traps,
 * triggers and finish volume. Start subscribes to them and raises OnLevelLoaded; the first check
 * trigger sends the hero walking, and CutIsMade spends the budget and starts the timed sequences.
 * Every path to a win or loss goes through Disarm before it acts on the hero or raises the outcome
 * event, so what those calls set off no longer reaches the level's handlers. The paths share
 * levelStarted, which StartMove reads after its wait to learn whether the run is still on.
 */
#include "game/flow/Level.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/services/DebugLog.h"

ENGINE_REGISTER_COMPONENT(Level);

namespace {
constexpr float CHECK_SECONDS = 2.0f;  // wait of StartMove and period of CheckMove
}

void Level::Fields(engine::FieldVisitor& v) {
    v("availableNumberOfCuts", availableNumberOfCuts, engine::AtLeast(0));
    v("backgroundType", backgroundType);
    v("levelCompletionType", levelCompletionType);
    v("finishParticleEffects", finishParticleEffects);
    v("character", character, engine::Required());
    // The finish handlers use the princess or the enemy only under the matching goal, so levels
    // with another goal may leave them unset.
    v("princess", princess,
      engine::RequiredWhen("levelCompletionType", levelCompletionType, ::LevelCompletionType::RescuePrincess));
    v("enemy", enemy,
      engine::RequiredWhen("levelCompletionType", levelCompletionType, ::LevelCompletionType::KillEnemy));
    v("finishObject", finishObject, engine::Required());
    v("checkTriggers", checkTriggers, engine::Required());
}

void Level::Start() {
    if (!character || !finishObject) {
        // A level file without its hero or finish cannot be played; say so once and stay inert.
        engine::Debug::Log("Level " + GetGameObject()->Name() + ": no hero or no finish volume set; nothing to play");
        numberOfCuts = availableNumberOfCuts;
        // Raised on this path too, so that a listener such as LevelManager still completes its
        // load. watchingFall stays false, which keeps Update idle.
        OnLevelLoaded.Invoke();
        return;
    }
    for (const engine::Ref<Trigger>& t : checkTriggers) t->OnEnter.Subscribe(this, &Level::CheckTrigger_OnEnter);
    finishObject->OnFinished.Subscribe(this, &Level::FinishObject_OnFinished);
    character->Prepare(finishObject->GetTransform(), GetGameObject()->GetComponentInChildren<Door>());
    character->OnStuck.Subscribe(this, &Level::Character_OnStuck);
    character->OnCantJump.Subscribe(this, &Level::Character_OnCantJump);
    numberOfCuts = availableNumberOfCuts;
    // Lose measures the hero's drop from this height.
    startHeight = character->GetTransform()->Position().y;
    traps.clear();
    for (Trap* trap : GetGameObject()->GetComponentsInChildren<Trap>()) {
        traps.emplace_back(trap);
        trap->OnCharacterEnter.Subscribe(this, &Level::Trap_OnCharacterEnter);
    }
    // Measured once, so blocks that fall later don't lower the line. With the lowest solid bottom
    // at y = -1.5 it lies at -1.5 - 2 = -3.5.
    fallLine = LowestSolid() - FALL_MARGIN;
    watchingFall = true;
    OnLevelLoaded.Invoke();
    tutorialViewer = GetGameObject()->GetComponentInChildren<TutorialViewer>();
}

float Level::LowestSolid() const {
    float lowest = std::numeric_limits<float>::infinity();
    const engine::Transform* hero = character->GetTransform();
    for (const engine::Collider* c : GetGameObject()->GetComponentsInChildren<engine::Collider>()) {
        // The hero's own colliders are left out because the line would otherwise depend on his
        // position and not on the level's.
        if (c->IsTrigger() || c->GetTransform()->IsChildOf(hero)) continue;
        lowest = std::min(lowest, c->GetBounds().Min().y);
    }
    // A level with nothing solid: below the hero's start.
    return std::isfinite(lowest) ? lowest : hero->Position().y;
}

void Level::Update() {
    // FallAndLose clears watchingFall through Disarm, so the fall is handled on one frame and not
    // again on each frame he stays below the line.
    if (watchingFall && character && character->GetTransform()->Position().y < fallLine)
        FallAndLose(::LossReason::Fell);  // off the diorama: as into a trap
}

void Level::Disarm() {
    watchingFall = false;
    DropCheckTriggers();  // nor does a check trigger entered after the outcome set the hero going again
    // The finish, the hero and the traps are looked up again through their Refs, as they may have
    // been destroyed since Start.
    if (FinishObject* f = finishObject.Get()) f->OnFinished.Unsubscribe(this, &Level::FinishObject_OnFinished);
    if (Character* c = character.Get()) {
        c->OnStuck.Unsubscribe(this, &Level::Character_OnStuck);
        c->OnCantJump.Unsubscribe(this, &Level::Character_OnCantJump);
    }
    for (const engine::Ref<Trap>& t : traps) {
        if (Trap* trap = t.Get()) trap->OnCharacterEnter.Unsubscribe(this, &Level::Trap_OnCharacterEnter);
    }
}

void Level::DropCheckTriggers() {
    // A check trigger riding on a block that was cut is gone with the block.
    for (const engine::Ref<Trigger>& t : checkTriggers) {
        if (Trigger* trigger = t.Get()) trigger->OnEnter.Unsubscribe(this, &Level::CheckTrigger_OnEnter);
    }
}

void Level::CheckTrigger_OnEnter() {
    // Dropped first, so that a second entry, into this trigger or another, doesn't raise
    // OnFirstCutIsMade again.
    DropCheckTriggers();
    OnFirstCutIsMade.Invoke();
    character->FollowTheGoal();
    levelStarted = true;
    if (TutorialViewer* viewer = tutorialViewer.Get()) viewer->Enable(false);
}

void Level::CutIsMade() {
    if (!character) return;  // an inert level (see Start)
    // Before the first check trigger a cut doesn't set the hero going; the trigger does that.
    if (levelStarted) StartCoroutine(StartMove());
    // With a budget of 3 the count goes 2, 1, 0, and the third cut starts CheckMove. Once at 0,
    // the guard keeps the count from going negative and CheckMove from being started again.
    if (numberOfCuts >= 1) {
        --numberOfCuts;
        if (numberOfCuts == 0) StartCoroutine(CheckMove());
    }
}

engine::Coroutine Level::StartMove() {
    co_await engine::WaitForSeconds(CHECK_SECONDS);
    // Tested again after the wait: an outcome in the meantime has cleared levelStarted, and the
    // hero must not walk on.
    if (levelStarted) character->FollowTheGoal();
}

engine::Coroutine Level::CheckMove() {
    for (;;) {
        co_await engine::WaitForSeconds(CHECK_SECONDS);
        if (!character->IsMoved()) break;
    }
    Disarm();
    character->Stop();
    Lose(::LossReason::Stuck);
}

void Level::Lose(::LossReason reason) {
    const bool fell = character && character->GetTransform()->Position().y < startHeight - FALL_DEPTH;
    // Only Stuck can turn into Fell. From a start height of 1.0 the limit is 1.0 - 0.6 = 0.4, so a
    // hero stuck at 0.3 counts as fallen and one at 0.5 as stuck. Stored before the event, so
    // listeners can already read the reason.
    lossReason = reason == ::LossReason::Stuck && fell ? ::LossReason::Fell : reason;
    OnLevelLosing.Invoke();
    levelStarted = false;
}

void Level::Character_OnStuck() {
    Disarm();
    character->Stop();
    Lose(::LossReason::Stuck);
}

void Level::Trap_OnCharacterEnter() { FallAndLose(::LossReason::Trap); }

void Level::FallAndLose(::LossReason reason) {
    Disarm();
    character->Fall();
    Lose(reason);
}

void Level::Character_OnCantJump() {
    // Returning before Disarm keeps the subscriptions, so a later gap or trap still counts.
    if (numberOfCuts != 0) return;  // he waits before the gap; the next cut sets him going
    Disarm();
    Lose(::LossReason::CannotJump);
}

void Level::Win() {
    if (engine::ParticleSystem* fx = finishParticleEffects.Get(); fx && !fx->IsPlaying()) fx->Play();
    OnLevelCompleted.Invoke();
}

void Level::FinishObject_OnFinished() {
    Disarm();
    switch (levelCompletionType) {
        case ::LevelCompletionType::ReachFinishLine:
            character->Finish();
            Win();
            break;
        case ::LevelCompletionType::RescuePrincess:
            // The win waits for the hero's OnAttacked, which leads to CharacterPrincessAttacked;
            // the enemy goal works the same way.
            character->Attack();
            princess->StartEffects();
            character->OnAttacked.Subscribe(this, &Level::CharacterPrincessAttacked);
            break;
        case ::LevelCompletionType::KillEnemy:
            enemy->RotateToCharacter();
            character->Attack();
            character->OnAttacked.Subscribe(this, &Level::CharacterEnemyAttacked);
            break;
    }
    levelStarted = false;
    // Ends a CheckMove still running, which could otherwise find the hero standing after he
    // reached the finish and report a loss.
    StopAllCoroutines();
}

void Level::CharacterEnemyAttacked() {
    // Dropped before the win, so a further OnAttacked can't win the level twice.
    character->OnAttacked.Unsubscribe(this, &Level::CharacterEnemyAttacked);
    enemy->Finish();
    character->Finish();
    Win();
}

void Level::CharacterPrincessAttacked() {
    character->OnAttacked.Unsubscribe(this, &Level::CharacterPrincessAttacked);
    princess->Finish();
    character->Finish();
    Win();
}
