#pragma once
// Where the game keeps its files (settings.db, cutpath.log, SDK event logs).
//
// Order of choice: an explicit override (the --data-dir option) when not empty;
// else $XDG_DATA_HOME/cutpath when XDG_DATA_HOME is set to an absolute path
// (a relative one is ignored, as the XDG rules ask); else $HOME/.local/share/cutpath.
// Nothing here throws: failures come back as a readable error string.

#include <string>
#include <string_view>

namespace engine {

struct DataDirectory {
    // Name of the game's folder under the XDG data home.
    static constexpr const char* APP_FOLDER = "cutpath";

    // Picks the directory from the given values without touching the disk or
    // the environment. xdgDataHome and home may be null (unset). Returns an
    // empty string and fills error when no choice is possible.
    static std::string Choose(std::string_view overridePath, const char* xdgDataHome, const char* home,
                              std::string& error);

    // Creates path and its missing parents. Returns false and fills error when
    // that fails or when path exists but is not a directory.
    static bool Ensure(const std::string& path, std::string& error);

    // Choose from the process environment, then Ensure. Returns the directory,
    // or an empty string with error filled.
    static std::string Resolve(std::string_view overridePath, std::string& error);
};

}  // namespace engine
