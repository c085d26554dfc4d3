/*
 * Turns recorded level reports into a funnel, shown as a table or as JSON, with a PNG chart on
 * request. RunStats parses the words, settles the data folders and takes the level names from the
 * scene before it reads a report, because the funnel is built on those lists. One LevelFunnel then
 * reads the file of each folder in turn, and printing starts only when all of them are read.
 * Figures go to stdout; errors, skipped lines and the notice of a written chart go to stderr, so
 * they stay out of the JSON.
 */
#include "app/tools/StatsCommand.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/tools/FunnelChart.h"
#include "app/tools/QuietLog.h"
#include "app/tools/SceneLevels.h"
#include "app/tools/ToolOptions.h"
#include "app/tools/ToolText.h"
#include "platform/core/WholeFile.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/LocalAnalyticsService.h"

namespace cutpath {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

constexpr const char* FONT_FILE = "fonts/DejaVuSans-Bold.ttf";  // under the asset folder
// A sink file larger than this is refused: about a million level reports, years of play.
constexpr size_t MAX_SINK_BYTES = size_t{512} << 20;
constexpr size_t SHOWN_SKIPPED_LINES = 10;  // of one file, each named with its number; then a count

// The scene's full and pool lists hold indices into scene.levels, so each is turned into a name
// here, in list order. Tutorials are picked by their flag from all the levels instead, so a
// tutorial's name can stand in two lists. Nothing is added to `lists` when the scene cannot be
// read.
bool Lists(const RunOptions& run, FunnelLists& lists, std::string& error) {
    SceneLevelLists scene;
    QuietLog quiet;
    if (!ListSceneLevels(run, scene, error)) return false;
    for (size_t i : scene.full) lists.full.push_back(scene.levels[i].name);
    for (size_t i : scene.pool) lists.pool.push_back(scene.levels[i].name);
    for (const SceneLevel& l : scene.levels) {
        if (l.tutorial) lists.tutorials.push_back(l.name);
    }
    return true;
}

// A negative median means there is no time to show; a median of 0 is still written as a time.
std::string MedianText(const FunnelRow& r) {
    const double m = r.MedianWinTime();
    return m < 0 ? "-" : SecondsText(m);
}

// The test is on starts, the divisor, so a level started but never won shows a rate of zero and
// not "-". The cast keeps the division out of whole numbers: 3 wins in 4 starts give 0.75, where
// int division would give 0.
std::string RateText(const FunnelRow& r) {
    return r.starts == 0 ? "-" : PercentText(static_cast<double>(r.wins) / r.starts);
}

void PrintTable(const LevelFunnel& funnel) {
    // The header, the rows and the total use the same column widths, so a change to one format
    // needs the same change in the other two. A name longer than 28 characters is not cut; it
    // pushes the rest of its row to the right.
    std::printf("%-28s %7s %6s %6s %9s %9s %12s\n", "level", "starts", "wins", "fails", "restarts", "win rate",
                "median win");
    FunnelRow total;
    for (const FunnelRow& r : funnel.Rows()) {
        const std::string name = r.level + (r.tutorial ? " (tutorial)" : "");
        std::printf("%-28s %7d %6d %6d %9d %9s %12s\n", name.c_str(), r.starts, r.wins, r.fails, r.restarts,
                    RateText(r).c_str(), MedianText(r).c_str());
        total.starts += r.starts;
        total.wins += r.wins;
        total.fails += r.fails;
        total.restarts += r.restarts;
        // The times themselves are pooled because a median cannot be worked out from the levels'
        // medians: times {1}, {2} and {3, 4, 30} have medians 1, 2 and 4, whose median is 2, while
        // the median of all five times is 3.
        total.winTimes.insert(total.winTimes.end(), r.winTimes.begin(), r.winTimes.end());
    }
    std::printf("%-28s %7d %6d %6d %9d %9s %12s\n", "all levels", total.starts, total.wins, total.fails, total.restarts,
                RateText(total).c_str(), MedianText(total).c_str());
    if (funnel.Unreadable() > 0) std::printf("%d unreadable lines skipped\n", funnel.Unreadable());
}

void PrintJson(const LevelFunnel& funnel, const std::vector<std::string>& dirs) {
    ordered_json levels = ordered_json::array();
    for (const FunnelRow& r : funnel.Rows()) {
        const double m = r.MedianWinTime();
        // Each inner pair starts with a string, so the JSON library builds an object from the
        // braces, and ordered_json keeps the keys in this order. A level without a median gets
        // null, so a reader cannot take the negative marker for a time.
        levels.push_back({{"level", r.level},
                          {"tutorial", r.tutorial},
                          {"starts", r.starts},
                          {"wins", r.wins},
                          {"fails", r.fails},
                          {"restarts", r.restarts},
                          {"median_win_time", m < 0 ? ordered_json(nullptr) : ordered_json(m)}});
    }
    std::cout << ordered_json{{"data_dirs", dirs},
                              {"reports", funnel.Reports()},
                              {"unreadable", funnel.Unreadable()},
                              {"levels", levels}}
                     .dump(2)
              << '\n';
}

}  // namespace

// Takes the command's own options and passes --assets and --scene, with their values, to
// ParseRunOptions, which judges them. Other options of `run` are refused here as unknown and never
// reach it. Each --data-dir adds a folder, while a repeated --out replaces the one before.
bool ParseStatsOptions(const std::vector<std::string>& args, StatsOptions& out, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string v;
        if (args[i] == "--json") {
            out.json = true;
        } else if (args[i] == "--data-dir") {
            if (!PathOptionValue(args, i, v, error)) return false;
            out.dataDirs.push_back(v);
        } else if (args[i] == "--out") {
            if (!PathOptionValue(args, i, out.out, error)) return false;
        } else if (args[i] == "--assets" || args[i] == "--scene") {
            rest.push_back(args[i]);
            // OptionValue leaves i on the value, so the loop's ++i goes on to the next option.
            if (!OptionValue(args, i, v, error)) return false;
            rest.push_back(v);
        } else {
            error = "unknown option \"" + args[i] + "\" (see cutpath --help)";
            return false;
        }
    }
    return ParseRunOptions(rest, out.run, error);
}

int RunStats(const std::vector<std::string>& args) {
    StatsOptions options;
    std::string error;
    if (!ParseStatsOptions(args, options, error)) {
        std::cerr << "cutpath stats: " << error << '\n';
        return 2;
    }
    if (options.dataDirs.empty()) {
        // Reached only without --data-dir, so the environment plays no part when a folder is
        // named.
        const std::string dir =
            engine::DataDirectory::Choose("", std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
        if (dir.empty()) {
            std::cerr << "cutpath stats: " << error << '\n';
            return 1;
        }
        options.dataDirs.push_back(dir);
    }
    FunnelLists lists;
    if (!Lists(options.run, lists, error)) {
        std::cerr << "cutpath stats: " << error << '\n';
        return 1;
    }
    LevelFunnel funnel(lists);
    for (const std::string& dir : options.dataDirs) {
        const std::string file = (fs::path(dir) / engine::LocalAnalyticsService::FILE_NAME).string();
        // As every input is read: a regular file (a FIFO would wait for ever), up to a size (/dev/zero never ends).
        std::string bytes, reason;
        // One unreadable file ends the command before any figures are printed, so the output never
        // covers just some of the folders asked for.
        if (!engine::ReadRegularFile(file, MAX_SINK_BYTES, bytes, reason)) {
            std::cerr << "cutpath stats: no analytics reports in " << dir << " (" << file
                      << " cannot be read: " << reason << ")\n";
            return 1;
        }
        std::istringstream in(std::move(bytes));
        const std::vector<SkippedLine> skipped = funnel.Read(in);
        // The limit holds for each file separately: with 13 skipped lines, ten are named and the
        // message below counts 3 more.
        for (size_t i = 0; i < skipped.size() && i < SHOWN_SKIPPED_LINES; ++i) {
            std::cerr << "cutpath stats: " << file << ":" << skipped[i].line << ": skipped: " << skipped[i].reason
                      << '\n';
        }
        if (skipped.size() > SHOWN_SKIPPED_LINES) {
            std::cerr << "cutpath stats: " << file << ": " << skipped.size() - SHOWN_SKIPPED_LINES
                      << " more lines skipped\n";
        }
    }
    if (options.json) {
        PrintJson(funnel, options.dataDirs);
    } else {
        PrintTable(funnel);
    }
    // The chart comes after the figures, so when drawing fails they are already on stdout, though
    // the exit code is 1.
    if (!options.out.empty()) {
        FunnelChartStyle style;
        style.fontFile = (fs::path(GameSession::FindAssetDir(options.run.assets)) / FONT_FILE).string();
        style.subtitle = std::to_string(funnel.Reports()) + " level reports from " +
                         (options.dataDirs.size() == 1 ? options.dataDirs[0]
                                                       : std::to_string(options.dataDirs.size()) + " data folders");
        if (!DrawFunnelChart(funnel.Rows(), style, options.out, error)) {
            std::cerr << "cutpath stats: " << error << '\n';
            return 1;
        }
        std::cerr << "cutpath stats: wrote " << options.out << '\n';
    }
    return 0;
}

}  // namespace cutpath
