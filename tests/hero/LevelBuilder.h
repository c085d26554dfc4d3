#pragma once
// Test helper: small level templates written as JSON in code (ground pieces,
// walls, gaps, traps, blocks, a door, enemy or princess) with the shipped hero
// prefab, instantiated into a scene and run through the real frame loop.
//
// Layers as the shipped levels use them: 8 ground, 9 traps, 10 blocks, 12 hero,
// 15 boxes, 2 other trigger volumes (check triggers, finish).

#include <string>
#include <vector>

#include "game/flow/Level.h"
#include "support/SceneTest.h"

namespace herotest {

class LevelBuilder {
public:
    LevelBuilder& Budget(int cuts);
    LevelBuilder& Goal(int completionType);  // 0 finish line, 1 princess, 2 enemy
    LevelBuilder& Hero(float x, float y = 0.0f);
    // Fields of the hero's Character set over the prefab's, as JSON members ("\"moveSpeed\": 1").
    LevelBuilder& HeroFields(const std::string& members);
    LevelBuilder& Finish(float x, float y = 0.0f);
    // A check trigger centred at x (several make several triggers).
    LevelBuilder& Check(float x, float width = 1.5f);
    // Static ground from x0 to x1 with its top at `top`.
    LevelBuilder& Ground(float x0, float x1, float top = 0.0f);
    // A static box from x0 to x1, from `bottom` to `top`.
    LevelBuilder& Wall(float x0, float x1, float bottom, float top);
    // A trap volume from x0 to x1 whose top is at `top`.
    LevelBuilder& Trap(float x0, float x1, float top);
    // A cuttable block (kinematic when `kinematic`), by its centre and size.
    LevelBuilder& Block(const std::string& name, float x, float y, float sx, float sy, bool kinematic,
                        bool whole = true, float mass = 1.0f);
    // A door: the hero enters at x0 and comes out at x1.
    LevelBuilder& Door(float x0, float x1, float y = 0.0f);
    LevelBuilder& EnemyAt(float x);
    LevelBuilder& PrincessAt(float x);
    // Any further child object of the level, as JSON.
    LevelBuilder& Extra(const std::string& objectJson);
    std::string Json() const;

private:
    int budget_ = 1;
    int goal_ = 0;
    float heroX_ = 0, heroY_ = 0, finishX_ = 5, finishY_ = 0;
    std::string heroFields_;
    std::vector<std::string> children_;
    std::vector<std::string> checks_;
    bool hasEnemy_ = false, hasPrincess_ = false;
    int counter_ = 0;
};

// The shipped assets, a level built by a LevelBuilder, and what its events reported.
class LevelTest : public testsupport::SceneTest {
protected:
    // Instantiates the level and runs its first frame (Start wiring).
    void Play(const LevelBuilder& builder);
    // The same in a fresh scene with fresh outcome counts: one case of a table.
    void PlayAfresh(const LevelBuilder& builder);
    // Runs until `done` or `seconds` pass; returns whether `done` became true.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    engine::GameObject* Find(const std::string& pathBelowLevel) const;
    Character* Hero() const;

    Level* level = nullptr;
    int completed = 0, losing = 0, firstCut = 0;
    std::string firstOutcome;  // "completed" or "losing": what a listener that stops at the first outcome sees
};

}  // namespace herotest
