#pragma once
// Test helper: the shipped levels, as the numbers of their files in assets/levels ("01" for
// assets/levels/01.json), in order, and the paths of each level's file and of its scripts.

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

inline std::string LevelFile(const std::string& n) { return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".json"; }
inline std::string SolutionFile(const std::string& n) {
    return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".solution.jsonl";
}
inline std::string WrongCutFile(const std::string& n) {
    return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".wrong.jsonl";
}

}  // namespace engine::testing
