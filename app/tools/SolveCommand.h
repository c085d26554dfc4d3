#pragma once
// `cutpath solve --level FILE [--samples N] [--seed S] [--jobs J] [--grid G] [--json] [--out FILE]`:
// plays the level headless many times and tells how hard it is to win by chance.
//
// It plays N random samples (SwipePlans: 1 to the budget of cuts, each swipe aimed
// at a block as it stands when the swipe is due, pressed at random moments of the
// first seconds) and a systematic grid of cut lines and moments, for one cut first
// and then for more only while no win with fewer cuts is known (at most G plays per
// number of cuts). It reports whether a win was found, the chance-win rate (random
// samples that won ÷ random samples in which a swipe cut something) and the fewest
// cuts that won. The best win (fewest cuts, then earliest) is written as an input
// script in world units and replayed at three screen sizes to show that it holds.
// With --wrong-out it also writes the play lost after a cut with the fewest cuts (a
// wrong cut to ship beside the level). The same seed gives the same figures for any
// number of jobs.

#include <string>
#include <vector>

#include "app/tools/ToolOptions.h"

namespace cutpath {

struct SolveOptions {
    ToolOptions tool;  // --level (required), --samples, --seed, --jobs, --limit, --json, --scene, --assets, --screen
    int grid = 600;    // --grid G: grid plays per number of cuts at most; 0: no grid
    std::string out;   // --out FILE: the solution script; default <level name>.found.jsonl in the current folder
    std::string wrongOut;  // --wrong-out FILE: also write the loss after a cut found (a wrong cut), if any
};

// Parses the words after `solve`. False with a one-line error.
bool ParseSolveOptions(const std::vector<std::string>& args, SolveOptions& out, std::string& error);

// Returns the exit code: 0 done (whether or not a win was found), 1 a file or play failed, 2 a bad command line.
int RunSolve(const std::vector<std::string>& args);

}  // namespace cutpath
