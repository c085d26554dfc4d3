#pragma once
// SceneLevels: the level files of the main scene's level manager, in play order
// (its full list, then the levels that are only in the replay pool), each with the
// scripts that ship beside it.

#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace cutpath {

struct SceneLevel {
    std::string file;       // the level file ("" when no file under the asset folder holds the template)
    std::string name;       // the file under the asset folder ("levels/01.json"), or "entry N"
    bool tutorial = false;  // in the full list but not in the replay pool

    // NN.solution.jsonl and NN.wrong.jsonl beside NN.json.
    std::string SolutionFile() const;
    std::string WrongCutFile() const;
};

struct SceneLevelLists {
    std::vector<SceneLevel> levels;  // the full list in play order, then the levels only in the replay pool
    std::vector<size_t> full;        // the level manager's full list, as indices into `levels`
    std::vector<size_t> pool;        // its replay pool, the same way
};

// Loads the scene of `run` (its --scene and --assets) and lists its levels. False with an error.
bool ListSceneLevels(const RunOptions& run, SceneLevelLists& out, std::string& error);

}  // namespace cutpath
