#pragma once
// Test helper: the shipped levels by number ("01" ...) and the files beside each.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace levelstest {

// The numbers of the shipped level files, sorted.
inline std::vector<std::string> ShippedLevels() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(CUTPATH_SOURCE_DIR "/assets/levels")) {
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}
inline std::string LevelFile(const std::string& n) { return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".json"; }
inline std::string SolutionFile(const std::string& n) {
    return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".solution.jsonl";
}

}  // namespace levelstest
