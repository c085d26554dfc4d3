/*
 * Searches for swipes that win a level, and for swipes that lose it after a cut, by playing it
 * many times. A first look at the level gives the cut budget and the blocks; random samples and
 * then grid plays feed their decided outcomes into one SolveReport. Only then are the best
 * candidates replayed at the checked screen sizes and written as scripts, since the pick needs the
 * full lists. The printers read the finished report and play nothing themselves.
 */
#include "app/tools/SolveCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/tools/PlayBatch.h"
#include "app/tools/QuietLog.h"
#include "app/tools/SwipePlans.h"
#include "app/tools/ToolText.h"
#include "platform/core/WholeFile.h"

namespace cutpath {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Samples use the numbers 2i and 2i + 1 with an int i, so they stay below 2^32 and cannot reach
// this start.
constexpr uint64_t GRID_SEEDS = 1ull << 40;    // seed numbers of grid plays start here, after the samples'
// Bounds the cost of the check: 12 candidates at 3 sizes are at most 36 plays for each list.
constexpr size_t MAX_CHECKED_CANDIDATES = 12;  // best wins (or losses) replayed at every checked size

// A decided play (a win, or a loss after a cut) and the input that made it.
struct Win {
    int cuts = 0;
    double time = 0.0;
    std::vector<WorldSwipe> swipes;
    // Cuts come first and time only breaks ties: 1 cut at 9 s beats 2 cuts at 3 s. Two equal plays
    // are not better than each other, which the sort needs.
    bool Better(const Win& o) const { return cuts != o.cuts ? cuts < o.cuts : time < o.time; }
};

struct SolveReport {
    int budget = 0;
    size_t blocks = 0;
    uint64_t seed = 0;
    int samples = 0;
    // Counts the random samples only. Grid plays stay out of it, as they would distort the
    // chance-win rate.
    SampleTally tally;
    // Entry k belongs to k + 1 cuts. Rows are added from 1 cut upwards without gaps, and the
    // printers work out the number of cuts from the index.
    std::vector<std::pair<int, int>> grid;  // per number of cuts tried: plays, wins
    std::vector<Win> wins;                  // every win, samples and grid
    std::vector<Win> losses;                // every loss after a cut
    // When no replayed candidate wins at every size, this holds the first in sorted order instead,
    // and bestHoldsAt lists fewer sizes. It is empty only when there are no wins.
    std::optional<Win> best;  // the win written: the fewest cuts, then the earliest, that wins at every checked size
    std::optional<Win> loss;  // the same for the losses (--wrong-out)
    std::vector<std::string> bestHoldsAt, lossHoldsAt;  // checked screen sizes at which they keep their outcome
    // Each stays empty until its script is about to be written. The printers take an empty
    // wrongCutFile to mean that `loss` must not be read.
    std::string solutionFile, wrongCutFile;
    double seconds = 0.0;
    int jobs = 1;
};

// Undecided plays are dropped, and so are losses without a cut, which no wrong cut can have
// caused. The swipes come as their own argument because an outcome lists only those a chooser
// added; for a grid play the caller has to supply them.
void Consider(SolveReport& report, const PlayOutcome& o, const std::vector<WorldSwipe>& swipes) {
    if (o.result == PlayResult::WON) report.wins.push_back(Win{o.cuts, o.time, swipes});
    if (o.result == PlayResult::LOST && o.cuts > 0) report.losses.push_back(Win{o.cuts, o.time, swipes});
}

// The fewest cuts known to win.
std::optional<int> FewestCuts(const SolveReport& report) {
    std::optional<int> fewest;
    // Stays empty when there are no wins, so callers must test it or know that a win exists.
    for (const Win& w : report.wins) fewest = fewest ? std::min(*fewest, w.cuts) : w.cuts;
    return fewest;
}

// The random samples: how many cut something, how many won.
bool PlaySamples(const SolveOptions& options, const PlaySetup& base, SolveReport& report, std::string& error) {
    std::vector<PlayTask> tasks;
    for (int i = 0; i < options.tool.samples; ++i) {
        // Sample i takes number 2i + 1 for its swipes and 2i for the game: sample 3 uses 7 and 6.
        // A larger sample count therefore leaves the seeds of the earlier samples unchanged.
        PlayTask t{base, true, DeriveSeed(report.seed, 2ull * static_cast<uint64_t>(i) + 1), report.budget};
        t.setup.seed = DeriveSeed(report.seed, 2ull * static_cast<uint64_t>(i));
        tasks.push_back(std::move(t));
    }
    std::vector<PlayOutcome> outcomes;
    // On failure nothing has been tallied yet, so the report never holds part of a batch.
    if (!PlayAll(tasks, report.jobs, outcomes, error)) return false;
    for (const PlayOutcome& o : outcomes) {
        report.tally.Add(o);
        Consider(report, o, o.swipes);
    }
    return true;
}

// The grid for 1 cut, then for k = 2, 3, ... cuts while no win with fewer than k cuts is known.
bool PlayGrid(const SolveOptions& options, const PlaySetup& base, const LevelView& view, SolveReport& report,
              std::string& error) {
    // Runs on across the rounds, so no two grid plays share a seed number.
    uint64_t seedNumber = GRID_SEEDS;
    // A budget of 0 still gets the round for one cut. With a grid size of 0 the loop never starts
    // and report.grid stays empty.
    for (int k = 1; k <= std::max(report.budget, 1) && options.grid > 0; ++k) {
        if (k > 1 && FewestCuts(report) < k) break;  // a win with fewer cuts is known
        const std::vector<std::vector<WorldSwipe>> choices =
            GridPlan::For(view, k).Spread(k, static_cast<uint64_t>(options.grid));
        std::vector<PlayTask> tasks;
        for (const std::vector<WorldSwipe>& choice : choices) {
            PlayTask t{base, false, 0, report.budget};
            // The swipes are played as fixed script text, without a chooser.
            t.setup.inputText = ScriptText(choice);
            t.setup.seed = DeriveSeed(report.seed, seedNumber++);
            tasks.push_back(std::move(t));
        }
        std::vector<PlayOutcome> outcomes;
        if (!PlayAll(tasks, report.jobs, outcomes, error)) return false;
        int wins = 0;
        for (size_t i = 0; i < outcomes.size(); ++i) {
            wins += outcomes[i].result == PlayResult::WON ? 1 : 0;
            // Outcome i belongs to choice i, so `choices` must keep its order until the batch is
            // counted.
            Consider(report, outcomes[i], choices[i]);
        }
        report.grid.emplace_back(static_cast<int>(outcomes.size()), wins);
    }
    return true;
}

// Only the stem is kept: "levels/07.json" gives "07.found.jsonl" in the current folder, not beside
// the level.
std::string DefaultSolutionFile(const std::string& level) { return fs::path(level).stem().string() + ".found.jsonl"; }

bool WriteScript(const std::string& file, const std::vector<WorldSwipe>& swipes, const std::string& comment,
                 std::string& error) {
    return engine::WriteWholeFile(file, ScriptText(swipes, comment), error);
}

// Replays the best candidates (fewest cuts, then earliest) at the checked screen sizes, a few at a
// time, and keeps the first that has the wanted result at all of them; else the best one, with the
// sizes where it held.
bool PickRobust(std::vector<Win> candidates, PlayResult wanted, const PlaySetup& base, const SolveReport& report,
                std::optional<Win>& picked, std::vector<std::string>& holdsAt, std::string& error) {
    // Works on its own copy, so sorting and trimming leave the report's lists whole for FewestCuts
    // and the printers. The sort is stable: full ties keep the order in which they were played,
    // samples before grid.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Win& a, const Win& b) { return a.Better(b); });
    if (candidates.size() > MAX_CHECKED_CANDIDATES) candidates.resize(MAX_CHECKED_CANDIDATES);
    // Candidates per round, chosen so that a round roughly fills the workers: 8 jobs give 8 / 3 =
    // 2 candidates, or 6 plays. With fewer than 3 jobs it is still 1, or the loop would not
    // advance.
    const size_t round = std::max<size_t>(1, static_cast<size_t>(report.jobs) / CHECKED_SCREENS.size());
    for (size_t first = 0; first < candidates.size(); first += round) {
        const size_t last = std::min(candidates.size(), first + round);
        std::vector<PlayTask> tasks;
        for (size_t c = first; c < last; ++c) {
            for (const auto& [w, h] : CHECKED_SCREENS) {
                // The replay keeps the game seed of `base`, not the one the candidate was found
                // with, so a result that hangs on that seed may not hold here.
                PlayTask t{base, false, 0, report.budget};
                t.setup.inputText = ScriptText(candidates[c].swipes);
                t.setup.run.screenWidth = w;
                t.setup.run.screenHeight = h;
                tasks.push_back(std::move(t));
            }
        }
        std::vector<PlayOutcome> outcomes;
        if (!PlayAll(tasks, report.jobs, outcomes, error)) return false;
        for (size_t c = first; c < last; ++c) {
            std::vector<std::string> held;
            for (size_t k = 0; k < CHECKED_SCREENS.size(); ++k) {
                // Plays lie in the order they were queued, all sizes of one candidate together:
                // the second candidate of a round at the third size is 1 * 3 + 2 = 5.
                const PlayOutcome& o = outcomes[(c - first) * CHECKED_SCREENS.size() + k];
                if (o.result == wanted) held.push_back(ScreenName(CHECKED_SCREENS[k]));
            }
            // The first candidate is kept as a fallback until one holds at every size. This way
            // `picked` is set whenever there are candidates, which WriteScripts relies on when it
            // reads the cuts and swipes.
            if (c == 0 || held.size() == CHECKED_SCREENS.size()) {
                picked = candidates[c];
                holdsAt = held;
            }
            // Candidates are sorted, so the first that holds everywhere is the best such one and
            // later rounds need not be played.
            if (held.size() == CHECKED_SCREENS.size()) return true;
        }
    }
    return true;
}

// Picks and writes the solution (and with --wrong-out the wrong cut) as world-unit scripts.
bool WriteScripts(const SolveOptions& options, const PlaySetup& base, SolveReport& report, std::string& error) {
    const std::string level = fs::path(options.tool.run.level).filename().string();
    const std::string seed = std::to_string(report.seed);
    // Finding no win is not an error: no solution is written and the command still succeeds.
    if (!report.wins.empty()) {
        if (!PickRobust(report.wins, PlayResult::WON, base, report, report.best, report.bestHoldsAt, error))
            return false;
        report.solutionFile = options.out.empty() ? DefaultSolutionFile(options.tool.run.level) : options.out;
        const std::string comment = "Found by cutpath solve --seed " + seed + ": wins " + level + " with " +
                                    CutsText(report.best->cuts) +
                                    ".\nWorld units (x, y on the plane z = 0), so it holds at any screen size.";
        if (!WriteScript(report.solutionFile, report.best->swipes, comment, error)) return false;
    }
    // Losses are replayed only when a file for them was asked for, which spares those plays
    // otherwise.
    if (!options.wrongOut.empty() && !report.losses.empty()) {
        if (!PickRobust(report.losses, PlayResult::LOST, base, report, report.loss, report.lossHoldsAt, error))
            return false;
        report.wrongCutFile = options.wrongOut;
        const std::string comment = "A wrong cut found by cutpath solve --seed " + seed + ": loses " + level +
                                    " with " + CutsText(report.loss->cuts) +
                                    ".\nWorld units (x, y on the plane z = 0).";
        if (!WriteScript(report.wrongCutFile, report.loss->swipes, comment, error)) return false;
    }
    return true;
}

// Ends without a newline, because the callers close the bracket they opened.
void PrintHolds(const std::vector<std::string>& sizes, const char* verb) {
    std::cout << verb << " at ";
    for (size_t i = 0; i < sizes.size(); ++i) std::cout << (i ? ", " : "") << sizes[i];
    if (sizes.empty()) std::cout << "none of the checked screen sizes";
}

void PrintText(const SolveOptions& options, const SolveReport& r) {
    std::cout << options.tool.run.level << ": " << CutsText(r.budget) << " allowed, " << r.blocks
              << (r.blocks == 1 ? " block" : " blocks") << "\n";
    std::cout << "random: " << r.samples << " samples (seed " << r.seed << "), " << r.tally.cut << " cut something, "
              << r.tally.won << " won, " << r.tally.lostAfterCut << " lost: chance-win rate "
              << PercentText(r.tally.ChanceWinRate(), 1) << "\n";
    for (size_t k = 0; k < r.grid.size(); ++k) {
        std::cout << "grid: " << r.grid[k].first << " plays of " << k + 1 << (k == 0 ? " cut" : " cuts") << ", "
                  << r.grid[k].second << " won\n";
    }
    if (!r.best) {
        std::cout << "no win found\n";
    } else {
        // A best win implies a non-empty list of wins, so the value exists. It can be lower than
        // the solution's own cuts when the win with fewer cuts failed at some screen size.
        std::cout << "fewest cuts that win: " << *FewestCuts(r) << "\n";
        // Times are rounded to hundredths: 3.14159 becomes 314 / 100 = 3.14.
        std::cout << "solution: " << r.solutionFile << " (" << CutsText(r.best->cuts) << ", won at "
                  << std::round(r.best->time * 100.0) / 100.0 << " s; ";
        PrintHolds(r.bestHoldsAt, "wins");
        std::cout << ")\n";
    }
    if (!r.wrongCutFile.empty()) {
        std::cout << "wrong cut: " << r.wrongCutFile << " (" << CutsText(r.loss->cuts) << ", lost at "
                  << std::round(r.loss->time * 100.0) / 100.0 << " s; ";
        PrintHolds(r.lossHoldsAt, "loses");
        // When losses were found but no file was asked for, neither line is printed.
        std::cout << ")\n";
    } else if (r.losses.empty()) {
        std::cout << "no loss after a cut found\n";
    }
    std::cout << "took " << std::round(r.seconds * 10.0) / 10.0 << " s on " << r.jobs << " jobs\n";
}

void PrintJson(const SolveOptions& options, const SolveReport& r) {
    // The ordered type keeps the keys in the order they are added here, not sorted by name.
    ordered_json j;
    j["level"] = options.tool.run.level;
    j["budget"] = r.budget;
    j["blocks"] = r.blocks;
    j["seed"] = r.seed;
    j["samples"] = r.samples;
    j["samples_that_cut"] = r.tally.cut;
    j["sample_wins"] = r.tally.won;
    j["sample_losses"] = r.tally.lostAfterCut;
    j["chance_win_rate"] = r.tally.ChanceWinRate();
    ordered_json grid = ordered_json::array();
    for (size_t k = 0; k < r.grid.size(); ++k) {
        grid.push_back({{"cuts", k + 1}, {"plays", r.grid[k].first}, {"wins", r.grid[k].second}});
    }
    j["grid"] = grid;
    j["win_found"] = r.best.has_value();
    const std::optional<int> fewest = FewestCuts(r);
    j["fewest_cuts"] = fewest ? ordered_json(*fewest) : ordered_json(nullptr);
    if (r.best) {
        j["solution"] = {{"file", r.solutionFile},
                         {"cuts", r.best->cuts},
                         {"time", std::round(r.best->time * 1e6) / 1e6},
                         {"wins_at", r.bestHoldsAt}};
    } else {
        j["solution"] = nullptr;
    }
    // Can be true while wrong_cut is null: losses are collected even without --wrong-out.
    j["loss_found"] = !r.losses.empty();
    j["wrong_cut"] = r.wrongCutFile.empty() ? ordered_json(nullptr)
                                            : ordered_json{{"file", r.wrongCutFile},
                                                           {"cuts", r.loss->cuts},
                                                           {"time", std::round(r.loss->time * 1e6) / 1e6},
                                                           {"loses_at", r.lossHoldsAt}};
    j["seconds"] = std::round(r.seconds * 1000.0) / 1000.0;
    j["jobs"] = r.jobs;
    std::cout << j.dump(2) << "\n";
}

// The whole search: look at the level, samples, grid, the written solution.
bool Solve(const SolveOptions& options, SolveReport& report, std::string& error) {
    PlaySetup base;
    base.run = options.tool.run;
    base.timeLimit = options.tool.timeLimit;
    // Read once and kept, so the seeds derived later and the seed printed and written into the
    // scripts are the same one.
    report.seed = options.tool.Seed();
    report.jobs = options.tool.Jobs();
    report.samples = options.tool.samples;
    LevelView view;
    // Must come before any play: the samples need the budget, and the grid is laid out from this
    // view.
    if (!LookAtLevelFile(base, view, error)) return false;
    report.budget = view.budget;
    report.blocks = view.blocks.size();
    // A failed batch ends the search before any script is written.
    if (!PlaySamples(options, base, report, error) || !PlayGrid(options, base, view, report, error)) return false;
    return WriteScripts(options, base, report, error);
}

}  // namespace

bool ParseSolveOptions(const std::vector<std::string>& args, SolveOptions& out, std::string& error) {
    // Returns 1 for an option taken with its value, 0 for a word that is none of these three, and
    // -1 with the message set. The index is a reference so that reading a value can move it.
    auto extra = [&out](const std::vector<std::string>& a, size_t& i, std::string& err) {
        std::string v;
        if (a[i] == "--out") return PathOptionValue(a, i, out.out, err) ? 1 : -1;
        if (a[i] == "--wrong-out") return PathOptionValue(a, i, out.wrongOut, err) ? 1 : -1;
        if (a[i] != "--grid") return 0;
        if (!OptionValue(a, i, v, err)) return -1;
        // 0 is allowed and turns the grid search off.
        if (!ParseInt(v, out.grid) || out.grid < 0) {
            err = "--grid takes a whole number of plays >= 0, not \"" + v + "\"";
            return -1;
        }
        return 1;
    };
    if (!ParseToolOptions(args, out.tool, error, extra)) return false;
    if (out.tool.run.level.empty()) {
        error = "--level FILE is required";
        return false;
    }
    return true;
}

int RunSolve(const std::vector<std::string>& args) {
    SolveOptions options;
    std::string error;
    if (!ParseSolveOptions(args, options, error)) {
        std::cerr << "cutpath solve: " << error << '\n';
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    SolveReport report;
    bool ok = false;
    {
        // The inner block ends the quiet time before anything is printed, on failure as well as on
        // success.
        QuietLog quiet;
        ok = Solve(options, report, error);
    }
    // A solution file may already exist at this point, if the failure came later while picking or
    // writing the wrong cut.
    if (!ok) {
        std::cerr << "cutpath solve: " << error << '\n';
        return 1;
    }
    // Covers the replays and the writing of scripts too, and must be set before either printer
    // runs.
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (options.tool.json) {
        PrintJson(options, report);
    } else {
        PrintText(options, report);
    }
    // Also reached when no win was found; the report tells that, not the exit code.
    return 0;
}

}  // namespace cutpath
