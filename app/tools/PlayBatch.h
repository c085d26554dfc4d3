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

// The random samples of a level counted: those in which a swipe cut something, those won, those lost
// after a cut. The chance-win rate is won / cut.
struct SampleTally {
    int cut = 0, won = 0, lostAfterCut = 0;

    void Add(const PlayOutcome& o) {
        cut += o.cuts > 0 ? 1 : 0;
        won += o.result == PlayResult::WON ? 1 : 0;
        lostAfterCut += o.result == PlayResult::LOST && o.cuts > 0 ? 1 : 0;
    }
    double ChanceWinRate() const { return cut > 0 ? static_cast<double>(won) / cut : 0.0; }
};

// Plays every task on up to `jobs` workers. False with the first play's or worker's error.
bool PlayAll(const std::vector<PlayTask>& tasks, int jobs, std::vector<PlayOutcome>& outcomes, std::string& error);

// The n-th number of a sequence started from `seed` (splitmix64): seeds of samples that do not overlap.
uint64_t DeriveSeed(uint64_t seed, uint64_t n);

}  // namespace cutpath
