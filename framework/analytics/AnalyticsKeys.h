#pragma once
// The stored-settings keys of the analytics reporter's persistent counters, and the keep
// rules that stop one run of the game from lowering another run's counts in a shared
// settings file.

#include "platform/storage/StoredSettings.h"

namespace Tallowmere::Scripts::MyAnalytics {

// Level starts whose level number differed from the start before. Only grows.
inline constexpr const char* KEY_LEVEL_INCREMENTAL_NUMBER = "Analytics_LevelIncrementalNumber";
// Every level start ever reported, restarts included. Only grows.
inline constexpr const char* KEY_TOTAL_LEVEL_START_COUNTER = "Analytics_TotalLevelStartCounter";
// Level number of the latest start (-1: none). Goes up and down with play: no rule.
inline constexpr const char* KEY_LEVEL_PREVIOUS_NUMBER = "Analytics_LevelPreviousNumber";

// Gives the two counters that only grow the rule that a larger stored count is kept.
void RegisterAnalyticsKeepRules(engine::StoredSettings& store);

}  // namespace Tallowmere::Scripts::MyAnalytics
