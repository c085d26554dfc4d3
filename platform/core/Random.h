#pragma once
// Uniform random numbers. `Random` is the run's one generator: the game seeds it
// once per run (from --seed, else from the clock, and logs the seed), and every
// draw of the run comes from it, directly or through an `Rng` seeded from it, so
// that the same seed, scene and input repeat a run exactly.

#include <cstdint>
#include <random>

namespace engine {

// A pseudo-random generator object with a seed of its own.
class Rng {
public:
    explicit Rng(uint64_t seed) : engine_(seed), seed_(seed) {}
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    float Value();
    // A full-width draw, e.g. the seed of another Rng.
    uint64_t Next() { return engine_(); }
    void Seed(uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    // Back to the start of the sequence of the last seed.
    void Restart() { engine_.seed(seed_); }

private:
    std::mt19937_64 engine_;
    uint64_t seed_;  // the last seed given
};

// The run's generator.
class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
    static float Value() { return Global().Value(); }
    static uint64_t Next() { return Global().Next(); }
    // Restarts the global sequence from `seed`.
    static void InitState(uint64_t seed) { Global().Seed(seed); }
    // Restarts the global sequence from the run's seed (the last InitState): what is drawn from
    // here on is what a run drew first (a level rebuilt draws as its first load did).
    static void RestartSequence() { Global().Restart(); }
    static Rng& Global();
};

}  // namespace engine
