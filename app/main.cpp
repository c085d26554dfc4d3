// cutpath: the game's executable. With no words (or `cutpath play`) it plays in a
// window; `cutpath run` plays without one; `cutpath screenshot` draws a frame to a PNG.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RunOptions.h"
#include "app/tools/HeroLimits.h"
#include "app/tools/LevelsCommand.h"
#include "app/tools/SheetCommand.h"
#include "app/tools/SolveCommand.h"
#include "app/tools/StatsCommand.h"
#include "framework/settings/BuildFlagsCommand.h"
#include "platform/services/DataDirectory.h"
#include "platform/storage/StoredSettings.h"
#ifdef CUTPATH_WINDOWED
#include "app/windowed/ScreenshotCommand.h"
#include "app/windowed/WindowedGame.h"
#endif

namespace {

#ifdef CUTPATH_WINDOW_PROGRAM
// Hands the whole command line to the windowed program beside this one; returns only when it cannot
// be started.
int ExecWindowed(char** argv) {
    // The link gives the running program's real path, so its neighbour is found whatever the
    // current folder or PATH. Only if it can't be read does argv[0] serve instead.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string program = (error ? std::filesystem::path(argv[0]) : self).parent_path() / CUTPATH_WINDOW_PROGRAM;
    // The other program sees its own path as argv[0] and the remaining words unchanged. The string
    // must outlive the execv call, which replaces this process on success; the lines after it run
    // only on failure.
    argv[0] = const_cast<char*>(program.c_str());
    execv(program.c_str(), argv);
    std::cerr << "cutpath: cannot start " << program << ": " << std::strerror(errno) << '\n';
    return 1;
}
#endif

// Exit codes: 2 for a command line that can't be parsed, 1 when the run can't be set up, 0 after a
// finished run. On the early returns the session's destructor does the closing.
int Run(const std::vector<std::string>& args) {
    cutpath::RunOptions options;
    std::string error;
    if (!cutpath::ParseRunOptions(args, options, error)) {
        std::cerr << "cutpath run: " << error << '\n';
        return 2;
    }
    cutpath::GameSession session;
    if (!session.Open(options, error)) {
        std::cerr << "cutpath run: " << error << '\n';
        return 1;
    }
    if (!session.LoadScene(error)) {
        std::cerr << "cutpath run: " << error << '\n';
        return 1;
    }
    // Placed between loading and running: the scene's objects exist by now, and events of the very
    // first frame are still caught.
    if (options.events) session.ReportEvents(std::cout);
    session.RunToEnd();
    session.Close();
    return 0;
}

// `cutpath build-flags ...`: the build switches in the data folder's stored settings.
int BuildFlags(const std::vector<std::string>& args) {
    std::string dataDir;
    std::string error;
    // Only looks for the folder; the full list of words goes on to RunBuildFlagsCommand below. The
    // bound is written as i + 1 because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--data-dir") continue;
        dataDir = args[i + 1];
        // Checked before anything opens: an empty value would open the player's own settings.
        if (!cutpath::CheckPathValue(args[i], dataDir, error)) {
            std::cerr << "cutpath build-flags: " << error << '\n';
            return 2;
        }
    }
    const std::string dir = engine::DataDirectory::Resolve(dataDir, error);
    if (dir.empty()) {
        std::cerr << "cutpath build-flags: " << error << '\n';
        return 1;
    }
    engine::StoredSettings& store = engine::StoredSettings::Global();
    store.Open(dir);
    // The code is kept in a variable so that the store is closed before returning, whatever the
    // command's result.
    const int code = Tallowmere::Scripts::Settings::RunBuildFlagsCommand(args, std::cout, std::cerr);
    store.Close();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
#ifdef CUTPATH_WINDOW_PROGRAM
    // Tested before the help text, so that a call with no words starts the game instead of
    // printing usage.
    if (words.empty() || words[0] == "play" || words[0] == "screenshot") return ExecWindowed(argv);
#endif
#ifdef CUTPATH_WINDOWED
    if (words.empty()) return cutpath::PlayWindowed({});
#endif
    // Reached with no words only in a build that has no window. The usage text then counts as an
    // error (2), while asking for help gives 0. Past this point words[0] exists.
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        std::cout << cutpath::UsageText();
        return words.empty() ? 2 : 0;
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (words[0] == "run") return Run(rest);
    if (words[0] == "build-flags") return BuildFlags(rest);
    if (words[0] == "solve") return cutpath::RunSolve(rest);
    if (words[0] == "levels") return cutpath::RunLevels(rest);
    if (words[0] == "stats") return cutpath::RunStats(rest);
    if (words[0] == "hero-limits") return cutpath::RunHeroLimits(rest);
    if (words[0] == "sheet") return cutpath::RunSheet(rest);
#ifdef CUTPATH_WINDOWED
    if (words[0] == "play") return cutpath::PlayWindowed(rest);
    if (words[0] == "screenshot") return cutpath::RunScreenshot(rest);
#endif
    // In a build without window support, "play" and "screenshot" end here too.
    std::cerr << "cutpath: unknown command \"" << words[0] << "\" (see cutpath --help)\n";
    return 2;
}
