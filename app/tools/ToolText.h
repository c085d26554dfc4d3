#pragma once
// ToolText: how the level tools write numbers for people.

#include <string>

namespace cutpath {

// "1 cut", "2 cuts".
std::string CutsText(int n);
// A rate of 0..1 as a percentage with `decimals` places: "25%", "68.5%".
std::string PercentText(double rate, int decimals = 0);
// Seconds with `decimals` places and the unit: "5.3 s".
std::string SecondsText(double seconds, int decimals = 1);

}  // namespace cutpath
