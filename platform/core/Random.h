#pragma once
// Uniform random numbers. `Random` is the process-wide generator (seedable so
// that tests and headless runs repeat); `Rng` is a generator object of its own.

#include <cstdint>
#include <random>

namespace engine {

// A pseudo-random generator object; a default-constructed one is seeded from the clock.
class Rng {
public:
    Rng();
    explicit Rng(uint64_t seed) : engine_(seed) {}
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    float Value();
    void Seed(uint64_t seed) { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};

// The process-wide generator.
class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
    static float Value() { return Global().Value(); }
    // Restarts the global sequence from `seed`.
    static void InitState(uint64_t seed) { Global().Seed(seed); }
    static Rng& Global();
};

}  // namespace engine
