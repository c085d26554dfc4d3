#pragma once
// Keep rules for the game's progress in stored settings: with two runs of the game on one
// data folder, whichever saves last never lowers what the other has reached.
//
// - "Level" (the player-facing counter) only grows: a larger stored value is kept.
// - "AllLevelsCompleted" is never undone: a stored 1 is kept over anything else.
// - "CurrentLevelNumber" grows within the full list: while neither run has completed it,
//   a larger stored index that is a place in the list is kept (one past its end, left by
//   a longer list of an older version, is not: the level manager starts such a player
//   over, and that must be stored); once the file says the list is completed, a run that
//   has not leaves the stored index alone (its index points into the full list, the
//   file's into the replay pool). In random replay the index is drawn, up or down, and
//   the last writer's stands.
// "Vibration" and the sound switch are the player's choices: the last writer's stand.

#include <cstdint>

namespace engine {
class StoredSettings;
}

// Registers the three rules above on `store` (before the game's first save), for a full
// list of levelCount levels; a later call replaces them.
void RegisterProgressKeepRules(engine::StoredSettings& store, int32_t levelCount);
