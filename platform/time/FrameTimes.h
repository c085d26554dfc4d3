#pragma once
// FrameTimes: the length of each frame of a run without a window. A fixed 1 / fps
// seconds, or, with jitter F > 0, a time drawn uniformly between (1 - F) / fps and
// (1 + F) / fps for each frame, as a window whose frames come unevenly.
//
// The draws come from a generator of their own, seeded once from the run's seed
// (not from the run's generator), so the game's own draws are the same whatever
// the jitter; a run without jitter draws nothing.

#include <cstdint>

#include "platform/core/Random.h"

namespace engine {

class FrameTimes {
public:
    // `fps` frames a second (<= 0: 1 / Application's target frame rate, read at each frame),
    // `jitter` in [0, 1), `runSeed` the seed of the run's generator.
    FrameTimes(int fps, double jitter, uint64_t runSeed);

    // Seconds the coming frame will last (what the next Next() returns).
    float Peek() const;
    // Seconds the coming frame lasts; then draws the one after it.
    float Next();

private:
    // The coming frame's share of the period: 1, or a draw in [1 - jitter, 1 + jitter).
    double Draw();

    int fps_;
    double jitter_;
    Rng rng_;
    double share_;
};

}  // namespace engine
