#pragma once
// RandomNoRepeate: draws indices 0..count-1 at random, none twice before all were drawn.

#include <cstdint>
#include <vector>

namespace Tallowmere::Scripts::Utils {

class RandomNoRepeate {
public:
    // Refills the pool with 0, 1, ..., count - 1 in order; empty when count < 1.
    void Init();
    // count := value, then Init().
    void SetCount(int32_t value);
    // A uniformly drawn index of the pool, removed from it; refills first when the pool is empty.
    // Returns -1 when there is nothing to draw (count < 1).
    int32_t GetAvailable();
    // The pool's entry at position availableId, removed; -1 (no change) when availableId is
    // outside 0..count-1.
    int32_t GetAvailableAtId(int32_t availableId);

    const std::vector<int32_t>& Available() const { return available; }
    int32_t Count() const { return count; }

private:
    // Refills the pool when it has run empty.
    void CheckAvailableIds();

    std::vector<int32_t> available;  // indices not drawn yet in this pass, ascending
    int32_t count = 0;               // size of the range
};

}  // namespace Tallowmere::Scripts::Utils
