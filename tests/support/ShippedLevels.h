#pragma once
// Test helper: the shipped levels, as the numbers of their files in assets/levels ("01" for
// assets/levels/01.json), in order.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

inline std::vector<std::string> ShippedLevels() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(CUTPATH_SOURCE_DIR "/assets/levels")) {
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine::testing
