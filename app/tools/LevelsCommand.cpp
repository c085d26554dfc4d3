/*
 * Plays the levels of a scene and reports which pass, as a text table, Markdown or JSON.
 * CheckLevels looks at each level for its budget and queues its plays, has PlayAll play the whole
 * queue as one batch, and then lets Judge pick out each level's outcomes and write down what
 * fails. Slots are offsets into the task list, so outcomes must come back in the order in which
 * Queue added the tasks. A level passes when its problems list is empty; the printers and the exit
 * code both rest on that.
 */
#include "app/tools/LevelsCommand.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/tools/PlayBatch.h"
#include "app/tools/QuietLog.h"
#include "app/tools/SceneLevels.h"
#include "app/tools/ToolText.h"

namespace cutpath {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// What was played of one level, and what came of it.
struct LevelCheck {
    SceneLevel level;
    int budget = 0;
    // Whether the script files exist. A missing one still gets its plays, without input, so that
    // each level has the same number of tasks; Judge and the printers then pass over those
    // outcomes.
    bool hasSolution = false, hasWrongCut = false;
    // In the order of CHECKED_SCREENS, so index 1 is 1080x1920; empty until Judge fills it, and
    // Solution() must not be called before.
    std::vector<PlayOutcome> solution;  // one per checked screen size
    PlayOutcome noInput, wrongCut;
    SampleTally samples;
    // One phrase per failed check, worded to follow the level's name and a colon.
    std::vector<std::string> problems;

    // The solution's play at the common screen size.
    const PlayOutcome& Solution() const { return solution[1]; }
};

// Where each level's plays sit in the batch.
struct Slots {
    // With 3 screens and 100 samples the first level has solution 0, noInput 3, wrongCut 4 and
    // samples 5, and the second level starts at 105.
    size_t solution = 0, noInput = 0, wrongCut = 0, samples = 0;
};

// A play driven by a script file, or by nothing when input is empty. Samples start from this too
// and turn random on afterwards.
PlayTask FixedTask(const PlaySetup& base, const std::string& level, const std::string& input) {
    PlayTask t{base, false, 0, 0};
    t.setup.run.level = level;
    t.setup.run.input = input;
    return t;
}

// Queues the plays of one level: its solution at each checked size, no input, its wrong cut, the samples.
Slots Queue(const LevelsOptions& options, const PlaySetup& base, uint64_t seed, size_t index, const LevelCheck& c,
            std::vector<PlayTask>& tasks) {
    Slots s;
    s.solution = tasks.size();
    for (const auto& [w, h] : CHECKED_SCREENS) {
        PlayTask t = FixedTask(base, c.level.file, c.hasSolution ? c.level.SolutionFile() : "");
        // Only the solution's plays replace the screen size; the others keep the one in base.
        t.setup.run.screenWidth = w;
        t.setup.run.screenHeight = h;
        tasks.push_back(std::move(t));
    }
    s.noInput = tasks.size();
    tasks.push_back(FixedTask(base, c.level.file, ""));
    s.wrongCut = tasks.size();
    tasks.push_back(FixedTask(base, c.level.file, c.hasWrongCut ? c.level.WrongCutFile() : ""));
    s.samples = tasks.size();
    // Sample i takes two numbers from its level's seed: 2i for the game's generator and 2i + 1 for
    // the swipes, so sample 3 uses numbers 6 and 7. A sample thus does not depend on which worker
    // plays it, and asking for more samples leaves the earlier ones unchanged.
    const uint64_t levelSeed = DeriveSeed(seed, index);
    for (int i = 0; i < options.tool.samples; ++i) {
        PlayTask t = FixedTask(base, c.level.file, "");
        t.random = true;
        t.randomSeed = DeriveSeed(levelSeed, 2ull * static_cast<uint64_t>(i) + 1);
        t.setup.seed = DeriveSeed(levelSeed, 2ull * static_cast<uint64_t>(i));
        t.budget = c.budget;
        tasks.push_back(std::move(t));
    }
    return s;
}

// Reads the outcomes of one level's plays and names what fails.
void Judge(const LevelsOptions& options, const Slots& s, const std::vector<PlayOutcome>& outcomes, LevelCheck& c) {
    c.solution.assign(outcomes.begin() + static_cast<long>(s.solution),
                      outcomes.begin() + static_cast<long>(s.solution + CHECKED_SCREENS.size()));
    c.noInput = outcomes[s.noInput];
    c.wrongCut = outcomes[s.wrongCut];
    for (int i = 0; i < options.tool.samples; ++i) c.samples.Add(outcomes[s.samples + static_cast<size_t>(i)]);
    if (!c.hasSolution)
        c.problems.push_back("no solution script " + fs::path(c.level.SolutionFile()).filename().string());
    for (size_t i = 0; c.hasSolution && i < CHECKED_SCREENS.size(); ++i) {
        if (c.solution[i].result != PlayResult::WON) {
            c.problems.push_back(std::string("its solution ") +
                                 (c.solution[i].result == PlayResult::LOST ? "loses" : "does not win") + " at " +
                                 ScreenName(CHECKED_SCREENS[i]));
        }
    }
    // Only a win counts against the level here; a loss or an undecided play is fine.
    if (c.noInput.result == PlayResult::WON) c.problems.push_back("it is won without input");
    if (!c.hasWrongCut)
        c.problems.push_back("no wrong-cut script " + fs::path(c.level.WrongCutFile()).filename().string());
    // The wrong cut has to lose outright: a play still undecided at the time limit fails this
    // check as well.
    if (c.hasWrongCut && c.wrongCut.result != PlayResult::LOST) {
        c.problems.push_back(std::string("its wrong cut ") +
                             (c.wrongCut.result == PlayResult::WON ? "wins" : "does not lose"));
    }
    // The rate divides wins by the samples that cut something: 30 wins among 120 such samples give
    // 0.25, which a limit of 0.25 still passes because the comparison is strict. When no sample
    // cuts anything the rate is 0.
    if (options.maxChance && !c.level.tutorial && c.samples.ChanceWinRate() > *options.maxChance) {
        c.problems.push_back("its chance-win rate is above " +
                             std::to_string(static_cast<int>(std::round(*options.maxChance * 100))) + "%");
    }
}

std::string Describe(const PlayOutcome& o) {
    if (o.result == PlayResult::WON) return "won " + SecondsText(o.time) + ", " + CutsText(o.cuts);
    if (o.result == PlayResult::LOST) return "lost " + SecondsText(o.time);
    return "not won";
}

// One row of the table: index, level, tutorial, budget, solution, no input, wrong cut, chance-win, verdict.
std::vector<std::string> Row(size_t i, const LevelCheck& c, int samples) {
    // The number after "of" in the chance-win cell is how many samples cut something, not how many
    // were played.
    return {std::to_string(i + 1),
            c.level.name,
            c.level.tutorial ? "yes" : "",
            std::to_string(c.budget),
            c.hasSolution ? Describe(c.Solution()) : "-",
            Describe(c.noInput),
            c.hasWrongCut ? Describe(c.wrongCut) : "-",
            samples > 0 ? PercentText(c.samples.ChanceWinRate()) + " of " + std::to_string(c.samples.cut) : "-",
            c.problems.empty() ? "ok" : "FAILS"};
}

// Row must return its cells in this order and no more of them, since PrintTable keeps one width
// per heading.
const std::vector<std::string> HEADER = {"#",        "level",     "tutorial",   "cuts", "solution (1080x1920)",
                                         "no input", "wrong cut", "chance-win", "check"};

void PrintTable(const std::vector<LevelCheck>& checks, int samples, bool markdown) {
    // The header goes in as row 0, so its words count towards the column widths.
    std::vector<std::vector<std::string>> rows = {HEADER};
    for (size_t i = 0; i < checks.size(); ++i) rows.push_back(Row(i, checks[i], samples));
    std::vector<size_t> widths(HEADER.size(), 0);
    for (const auto& r : rows) {
        for (size_t k = 0; k < r.size(); ++k) widths[k] = std::max(widths[k], r[k].size());
    }
    for (size_t n = 0; n < rows.size(); ++n) {
        std::string line = markdown ? "|" : "";
        for (size_t k = 0; k < rows[n].size(); ++k) {
            const std::string cell = rows[n][k] + std::string(widths[k] - rows[n][k].size(), ' ');
            line += markdown ? " " + cell + " |" : (k ? "  " : "") + cell;
        }
        while (!markdown && !line.empty() && line.back() == ' ') line.pop_back();
        std::cout << line << '\n';
        if (markdown && n == 0) {
            std::string rule = "|";
            // Two dashes more than the width cover the spaces around a cell: width 5 gives 7
            // dashes.
            for (size_t w : widths) rule += std::string(w + 2, '-') + "|";
            std::cout << rule << '\n';
        }
    }
    // The Markdown output ends with the table, so a failing level shows FAILS there without its
    // reasons.
    if (markdown) return;
    for (size_t i = 0; i < checks.size(); ++i) {
        for (const std::string& p : checks[i].problems) std::cout << checks[i].level.name << ": " << p << '\n';
    }
}

ordered_json OutcomeJson(const PlayOutcome& o) {
    // Rounded to six decimals: 2.34567891 is written as 2.345679.
    return {{"result", ResultName(o.result)}, {"cuts", o.cuts}, {"time", std::round(o.time * 1e6) / 1e6}};
}

void PrintJson(const std::vector<LevelCheck>& checks, int samples, uint64_t seed, bool ok) {
    ordered_json levels = ordered_json::array();
    for (size_t i = 0; i < checks.size(); ++i) {
        const LevelCheck& c = checks[i];
        ordered_json wins = ordered_json::array();
        for (size_t k = 0; k < CHECKED_SCREENS.size(); ++k) {
            if (c.hasSolution && c.solution[k].result == PlayResult::WON)
                wins.push_back(ScreenName(CHECKED_SCREENS[k]));
        }
        ordered_json solution = c.hasSolution ? OutcomeJson(c.Solution()) : ordered_json(nullptr);
        // The guard keeps a missing solution null: writing a key into a JSON null would turn it
        // into an object.
        if (c.hasSolution) solution["wins_at"] = wins;
        // This index counts from 0, while the first column of the table counts from 1.
        levels.push_back({{"index", i},
                          {"file", c.level.name},
                          {"tutorial", c.level.tutorial},
                          {"budget", c.budget},
                          {"solution", solution},
                          {"no_input", OutcomeJson(c.noInput)},
                          {"wrong_cut", c.hasWrongCut ? OutcomeJson(c.wrongCut) : ordered_json(nullptr)},
                          {"samples", samples},
                          {"samples_that_cut", c.samples.cut},
                          {"sample_wins", c.samples.won},
                          {"chance_win_rate", c.samples.ChanceWinRate()},
                          {"time_to_win", c.hasSolution && c.Solution().result == PlayResult::WON
                                              ? ordered_json(std::round(c.Solution().time * 1e6) / 1e6)
                                              : ordered_json(nullptr)},
                          {"ok", c.problems.empty()},
                          {"problems", c.problems}});
    }
    std::cout << ordered_json{{"seed", seed}, {"ok", ok}, {"levels", levels}}.dump(2) << '\n';
}

// Lists the levels, plays them all in one batch and judges each.
bool CheckLevels(const LevelsOptions& options, uint64_t seed, std::vector<LevelCheck>& checks, std::string& error) {
    SceneLevelLists lists;
    if (!ListSceneLevels(options.tool.run, lists, error)) return false;
    const std::vector<SceneLevel>& levels = lists.levels;
    PlaySetup base;
    base.run = options.tool.run;
    base.timeLimit = options.tool.timeLimit;
    std::vector<PlayTask> tasks;
    std::vector<Slots> slots;
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelCheck c;
        c.level = levels[i];
        // Plays load a level by its file, so a single level without one ends the check before the
        // batch starts.
        if (c.level.file.empty()) {
            error = "the scene's level " + c.level.name + " is not a file under the asset folder";
            return false;
        }
        // With an error code is_regular_file does not throw; a path that cannot be examined counts
        // as a missing script.
        std::error_code ec;
        c.hasSolution = fs::is_regular_file(c.level.SolutionFile(), ec);
        c.hasWrongCut = fs::is_regular_file(c.level.WrongCutFile(), ec);
        LevelView view;
        // The budget has to be known before the samples are queued, because each of them carries
        // it to its random swipes.
        PlaySetup look = base;
        look.run.level = c.level.file;
        if (!LookAtLevelFile(look, view, error)) return false;
        c.budget = view.budget;
        // Queue reads c, so it must run before c is moved away. Both lists grow together, which
        // keeps slots[i] and checks[i] on the same level.
        slots.push_back(Queue(options, base, seed, i, c, tasks));
        checks.push_back(std::move(c));
    }
    std::vector<PlayOutcome> outcomes;
    if (!PlayAll(tasks, options.tool.Jobs(), outcomes, error)) return false;
    for (size_t i = 0; i < checks.size(); ++i) Judge(options, slots[i], outcomes, checks[i]);
    return true;
}

}  // namespace

bool ParseLevelsOptions(const std::vector<std::string>& args, LevelsOptions& out, std::string& error) {
    // Handles the options that only this command has: returns 1 when it took the word, 0 when it
    // does not know it, and -1 with err set for a missing or bad value.
    auto extra = [&out](const std::vector<std::string>& a, size_t& i, std::string& err) {
        if (a[i] == "--markdown") {
            out.markdown = true;
            return 1;
        }
        if (a[i] != "--max-chance") return 0;
        std::string v;
        double r = 0;
        if (!OptionValue(a, i, v, err)) return -1;
        if (!ParseDouble(v, r) || r < 0 || r > 1) {
            err = "--max-chance takes a rate from 0 to 1 (0.25 is 25%), not \"" + v + "\"";
            return -1;
        }
        out.maxChance = r;
        return 1;
    };
    if (!ParseToolOptions(args, out.tool, error, extra)) return false;
    // Each play sets its own level, so one given on the command line would have no effect.
    if (!out.tool.run.level.empty()) {
        error = "levels checks the scene's lists; to look at one level use `cutpath solve --level FILE`";
        return false;
    }
    if (out.markdown && out.tool.json) {
        error = "give --json or --markdown, not both";
        return false;
    }
    return true;
}

int RunLevels(const std::vector<std::string>& args) {
    LevelsOptions options;
    std::string error;
    if (!ParseLevelsOptions(args, options, error)) {
        std::cerr << "cutpath levels: " << error << '\n';
        return 2;
    }
    const uint64_t seed = options.tool.Seed();
    std::vector<LevelCheck> checks;
    bool ok = false;
    {
        // Lives only in this block, so the debug log is back on stderr before anything is
        // reported.
        QuietLog quiet;
        ok = CheckLevels(options, seed, checks, error);
    }
    if (!ok) {
        std::cerr << "cutpath levels: " << error << '\n';
        return 1;
    }
    size_t failing = 0;
    for (const LevelCheck& c : checks) failing += c.problems.empty() ? 0 : 1;
    if (options.tool.json) {
        PrintJson(checks, options.tool.samples, seed, failing == 0);
    } else {
        PrintTable(checks, options.tool.samples, options.markdown);
        if (!options.markdown) {
            std::cout << checks.size() << " levels, " << (checks.size() - failing) << " pass, " << failing
                      << " fail; chance-win from " << options.tool.samples << " random samples each (seed " << seed
                      << ")\n";
        }
    }
    return failing == 0 ? 0 : 1;
}

}  // namespace cutpath
