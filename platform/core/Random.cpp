#include "platform/core/Random.h"

namespace engine {

int Rng::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection sampling keeps every value equally likely for any range size.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = engine_();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Rng::Value() { return static_cast<float>(engine_() >> 40) / static_cast<float>(1ull << 24); }

Rng& Random::Global() {
    static Rng rng(0x5eed);  // until the run seeds it (tools and tests that never do repeat)
    return rng;
}

}  // namespace engine
