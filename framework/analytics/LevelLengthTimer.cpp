/*
 * Counts game seconds in a coroutine that the level start event restarts and the level finish
 * event stops.
 */
#include "framework/analytics/LevelLengthTimer.h"

#include "framework/analytics/MyAnalytics.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(LevelLengthTimer);

void LevelLengthTimer::OnEnable() {
    MyAnalytics::OnLevelStart.Subscribe(this, &LevelLengthTimer::OnLevelStart);
    MyAnalytics::OnLevelFinish.Subscribe(this, &LevelLengthTimer::OnLevelFinish);
}

void LevelLengthTimer::OnDisable() {
    MyAnalytics::OnLevelStart.Unsubscribe(this, &LevelLengthTimer::OnLevelStart);
    MyAnalytics::OnLevelFinish.Unsubscribe(this, &LevelLengthTimer::OnLevelFinish);
}

void LevelLengthTimer::OnLevelStart() {
    // A start may follow another with no finish between; without this, two coroutines would run
    // and add 2 each second.
    StopAllCoroutines();
    _value = 0.0f;
    StartCoroutine(LevelLengthCoroutine());
}

void LevelLengthTimer::OnLevelFinish() { StopAllCoroutines(); }

engine::Coroutine LevelLengthTimer::LevelLengthCoroutine() {
    const engine::WaitForSeconds oneSecond(1.0f);
    for (;;) {
        co_await oneSecond;
        // Added only after the wait, so a stopped coroutine leaves no partial second.
        _value += 1.0f;
    }
}

}  // namespace Tallowmere::Scripts::MyAnalytics
