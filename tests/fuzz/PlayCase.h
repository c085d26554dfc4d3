#pragma once
// PlayCase: one run of the game as `cutpath run` drives it, for the fuzz targets:
// load the main scene (and a level file, and an input script), then play until
// the level's outcome has had a second to settle, or until a time limit.

#include <string>

namespace fuzz {

struct PlayRequest {
    std::string assets;   // the asset folder (its scenes/main.json is the scene)
    std::string level;    // a level file to play alone; empty: the main scene's lists
    std::string input;    // an input script; empty: none
    std::string dataDir;  // saved data of this run (a fresh folder)
    double seconds = 9;   // game time at most (the shipped levels are won by 7 s)
};

// Plays the request. False with the one-line error of a file that does not load.
bool PlayCase(const PlayRequest& request, std::string& error);

}  // namespace fuzz
