#pragma once
// `cutpath stats [--data-dir DIR]... [--out FUNNEL.png] [--json] [--assets DIR] [--scene FILE]`:
// the level funnel from the local analytics sink (analytics_events.jsonl) of one or more
// data folders (default: the player's): per level of the main scene's lists, in play
// order, its starts, wins, fails, restarts and median time to win (LevelFunnel), as a
// table (or JSON) and, with --out, as a PNG chart drawn in software. Reads only.

#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace cutpath {

struct StatsOptions {
    RunOptions run;                     // --scene, --assets: where the level lists come from
    std::vector<std::string> dataDirs;  // --data-dir, repeatable; empty: the player's data folder
    std::string out;                    // --out FILE.png
    bool json = false;
};

bool ParseStatsOptions(const std::vector<std::string>& args, StatsOptions& out, std::string& error);

// 0 done; 1 a data folder has no analytics file, or the scene or the chart fails; 2 a bad command line.
int RunStats(const std::vector<std::string>& args);

}  // namespace cutpath
