#pragma once
// PlayBatch: many plays of levels at once, spread over worker processes
// (WorkerPool). Each play is a fixed input (a script file or text) or random
// swipes drawn from a seed (RandomSwipes); its outcome comes back whole.

#include <cstdint>
#include <string>
#include <vector>

#include "app/tools/LevelPlay.h"

namespace cutpath {

struct PlayTask {
    PlaySetup setup;          // level, screen, fixed input, the game's seed
    bool random = false;      // add random swipes drawn from `randomSeed`
    uint64_t randomSeed = 0;  // for RandomSwipes
    int budget = 0;           // the level's cuts, for RandomSwipes
};

// Plays every task on up to `jobs` workers. False with the first play's or worker's error.
bool PlayAll(const std::vector<PlayTask>& tasks, int jobs, std::vector<PlayOutcome>& outcomes, std::string& error);

// The n-th number of a sequence started from `seed` (splitmix64): seeds of samples that do not overlap.
uint64_t DeriveSeed(uint64_t seed, uint64_t n);

}  // namespace cutpath
