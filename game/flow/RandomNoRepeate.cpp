/*
 * Keeps the undrawn indices in a vector, and a draw erases its entry in place, which keeps the
 * rest ascending. A new pass starts from the full range, so its first draw may equal the last one
 * of the pass before.
 */
#include "game/flow/RandomNoRepeate.h"

#include "platform/core/Random.h"

namespace Tallowmere::Scripts::Utils {

void RandomNoRepeate::Init() {
    available.clear();
    for (int32_t i = 0; i < count; ++i) available.push_back(i);
}

void RandomNoRepeate::SetCount(int32_t value) {
    count = value;
    Init();
}

void RandomNoRepeate::CheckAvailableIds() {
    if (available.empty()) Init();
}

int32_t RandomNoRepeate::GetAvailable() {
    CheckAvailableIds();
    if (available.empty()) return -1;  // nothing to draw from: an empty range
    const int32_t i = engine::Random::Range(0, static_cast<int32_t>(available.size()));
    const int32_t v = available[static_cast<size_t>(i)];
    available.erase(available.begin() + i);
    return v;
}

int32_t RandomNoRepeate::GetAvailableAtId(int32_t availableId) {
    if (availableId < 0 || availableId >= count) return -1;
    CheckAvailableIds();
    // A position beyond a partly drawn pool restores the full range: with count 5 and pool {1, 4},
    // position 3 refills to 0..4 and returns 3.
    if (static_cast<int32_t>(available.size()) <= availableId) Init();
    const int32_t v = available[static_cast<size_t>(availableId)];
    available.erase(available.begin() + availableId);
    return v;
}

}  // namespace Tallowmere::Scripts::Utils
