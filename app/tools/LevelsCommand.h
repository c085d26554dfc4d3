#pragma once
// `cutpath levels [--assets DIR] [--scene FILE] [--samples N] [--seed S] [--jobs J] [--json | --markdown]
//                 [--max-chance R]`:
// checks every level of the main scene's lists (the full list in play order, then
// any level only in the replay pool). For each level:
//   - its solution (NN.solution.jsonl beside it) wins at 720x1280, 1080x1920 and 1440x2560;
//   - without input it is not won;
//   - its wrong cut (NN.wrong.jsonl) loses it;
//   - its chance-win rate from N random samples (as `cutpath solve` draws them) and
//     the time its solution takes to win.
// With --max-chance R a level other than a tutorial whose chance-win rate is above R
// fails too. The exit code is 0 when every level passes, 1 when one fails or a file
// cannot be read, 2 for a bad command line.

#include <optional>
#include <string>
#include <vector>

#include "app/tools/ToolOptions.h"

namespace cutpath {

struct LevelsOptions {
    ToolOptions tool;                 // --samples, --seed, --jobs, --limit, --json, --scene, --assets, --screen
    bool markdown = false;            // --markdown: the table as Markdown (for docs/levels.md)
    std::optional<double> maxChance;  // --max-chance R: highest chance-win rate (0..1) of a puzzle level
};

// Parses the words after `levels`. False with a one-line error.
bool ParseLevelsOptions(const std::vector<std::string>& args, LevelsOptions& out, std::string& error);

int RunLevels(const std::vector<std::string>& args);

}  // namespace cutpath
