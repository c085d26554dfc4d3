#pragma once
// Command-line options of `cutpath run` (and the shared ones of the other commands).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cutpath {

struct RunOptions {
    std::string scene;              // scene file; empty: the main scene under the asset folder
    std::string assets;             // asset folder; empty: found next to the program
    std::string dataDir;            // saved data; empty: $XDG_DATA_HOME/cutpath or ~/.local/share/cutpath
    std::string input;              // scripted pointer file (JSON lines); empty: no pointer input
    std::string level;              // a level file to play alone in the main scene; empty: the scene's lists
    std::optional<double> seconds;  // game time to run
    std::optional<int> frames;      // or frames to run
    std::optional<uint64_t> seed;   // seed of the run's random generator; none: from the clock
    int screenWidth = 1080;         // pixels
    int screenHeight = 1920;
    bool events = false;  // print the game's events as JSON lines on stdout
    // Without dataDir, run in a fresh temporary folder (removed after) instead of the
    // player's: set by commands that must leave saved progress alone. A --level run
    // does so whatever this says.
    bool temporaryData = false;

    // True when the run keeps its data in a temporary folder rather than the player's.
    bool UsesTemporaryData() const { return dataDir.empty() && (temporaryData || !level.empty()); }
};

// Parsing of option values, shared by the commands: false when the text is not one whole value.
bool ParseDouble(const std::string& s, double& v);  // a finite number
bool ParseInt(const std::string& s, int& v);
bool ParseSeed(const std::string& s, uint64_t& v);                // a whole number from 0 to 2^64 - 1
bool ParseScreen(const std::string& s, int& width, int& height);  // "WIDTHxHEIGHT", each 1 to 16384
// The value of an option that names a file or folder may not be empty: an unset variable
// ("--level $LEVEL") must not read as no option at all. False with an error naming the option.
bool CheckPathValue(const std::string& option, const std::string& value, std::string& error);

// Parses the words after the command name. Returns false with a one-line `error`.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string& error);

// The text of `cutpath --help`.
std::string UsageText();

}  // namespace cutpath
