#pragma once
// Statistics: the player-facing level counter, read from and written to stored settings on every call.

#include <cstdint>

class Statistics {
public:
    Statistics() = delete;
    // Stored "Level"; 1 when absent.
    static int32_t Level();
    // Stores the value, then flushes the store.
    static void SetLevel(int32_t value);
};
