#pragma once
// LevelLengthTimer: measures how long the current level has been played, in
// whole seconds of game time, for the analytics finish reports.
//
// While enabled it listens to MyAnalytics::OnLevelStart (restart from 0 and
// count) and MyAnalytics::OnLevelFinish (stop counting; the value stays until
// the next start). The count adds 1 after each full second of game time since
// the start, so the fraction of the running second is lost (a level finished
// 2.9 s after its start reports 2). Pausing game time pauses the count. One
// enabled instance belongs in the scene; without one the value stays 0.

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class LevelLengthTimer : public engine::Behaviour {
    ENGINE_COMPONENT(LevelLengthTimer)
public:
    // Whole seconds of play since the latest level start; frozen at the latest
    // finish; 0 until the first start.
    static float Value() { return _value; }

    void OnEnable() override;
    void OnDisable() override;

    // Test isolation only: Value back to 0.
    static void ResetForTests() { _value = 0.0f; }

private:
    void OnLevelStart();
    void OnLevelFinish();
    engine::Coroutine LevelLengthCoroutine();

    static inline float _value = 0.0f;  // seconds, whole numbers only
};

}  // namespace Tallowmere::Scripts::MyAnalytics
