/*
 * Formats counts, rates and durations as short text for people; only a count of exactly 1 takes
 * the singular, so 0 gives "0 cuts".
 */
#include "app/tools/ToolText.h"

#include <cstdio>

namespace cutpath {

std::string CutsText(int n) { return std::to_string(n) + (n == 1 ? " cut" : " cuts"); }

std::string PercentText(double rate, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f%%", decimals, rate * 100.0);
    return text;
}

std::string SecondsText(double seconds, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f s", decimals, seconds);
    return text;
}

}  // namespace cutpath
