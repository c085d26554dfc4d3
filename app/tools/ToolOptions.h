#pragma once
// ToolOptions: the options that the level tools (solve, levels) share, and the
// reading of their command lines: these options, then the scene options of `run`
// (--scene, --assets, --level, --screen); the other options of `run` are refused.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace cutpath {

struct ToolOptions {
    RunOptions run;                // --scene, --assets, --level, --screen
    int samples = 200;             // --samples N: random samples per level
    std::optional<uint64_t> seed;  // --seed S; default from the clock (and printed)
    int jobs = 0;                  // --jobs J: worker processes; 0: the machine's cores
    double timeLimit = 30.0;       // --limit S: game seconds a play may take before it counts as undecided
    bool json = false;             // --json: one JSON document on stdout instead of text

    // The seed given, or one from the clock.
    uint64_t Seed() const;
    // The jobs given, or the machine's cores.
    int Jobs() const;
};

// Parses `args`, handing words it does not know to `extra` (which returns 1 when it took the
// word, advancing i past any value; 0 when the word is not its own; -1 with `error` set).
// False with a one-line error.
using ExtraOption = std::function<int(const std::vector<std::string>& args, size_t& i, std::string& error)>;
bool ParseToolOptions(const std::vector<std::string>& args, ToolOptions& out, std::string& error,
                      const ExtraOption& extra = nullptr);

// The value after args[i] (advancing i), or false with "--name needs a value".
bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error);
// The same for an option that names a file or folder: an empty value is refused too (CheckPathValue).
bool PathOptionValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error);

}  // namespace cutpath
