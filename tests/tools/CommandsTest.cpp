// The level tools and designer runs as a person runs them: the real executable, its exit
// codes, what it prints and the files it writes or leaves alone.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "render_gl/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::ReadFile;
using nlohmann::json;
using rendergl::RunProgram;

constexpr double LIMIT_SECONDS = 600.0;  // generous for sanitizer builds on a small machine

std::string Level(const std::string& n) { return CUTPATH_SOURCE_DIR "/assets/levels/" + n + ".json"; }
std::string Sprite(const std::string& n) { return CUTPATH_SOURCE_DIR "/assets/sprites/" + n + ".png"; }

struct Result {
    int code = -1;
    std::string out, err;
};

// Runs cutpath with the words, in `dir`, with extra environment entries.
Result Cutpath(const engine::testing::TempDir& dir, std::vector<std::string> words,
               const std::vector<std::string>& env = {}) {
    words.insert(words.begin(), CUTPATH_EXECUTABLE);
    std::vector<std::string> environment = env;
    environment.push_back("CUTPATH_ASSETS=" CUTPATH_SOURCE_DIR "/assets");
    const fs::path previous = fs::current_path();
    fs::current_path(dir.Path());
    Result r;
    r.code = RunProgram(words, environment, dir / "out.txt", dir / "err.txt", LIMIT_SECONDS);
    fs::current_path(previous);
    r.out = ReadFile(dir / "out.txt");
    r.err = ReadFile(dir / "err.txt");
    return r;
}

bool Empty(const std::string& folder) { return !fs::exists(folder) || fs::is_empty(folder); }

// A designer's --level run keeps its data in a temporary folder: the player's save (under
// XDG_DATA_HOME) is not made or touched; without --level, or with --data-dir, data go where they always did.
TEST(DesignerRuns, ALevelRunLeavesThePlayersSaveAlone) {
    engine::testing::TempDir dir;
    const std::string home = dir / "xdg";
    const std::string xdg = "XDG_DATA_HOME=" + home;
    const std::string tmp = dir / "tmp";
    fs::create_directory(tmp);
    const std::vector<std::string> env = {xdg, "TMPDIR=" + tmp};
    const std::vector<std::string> level = {"run", "--level", Level("01"), "--seconds", "1"};
    ASSERT_EQ(Cutpath(dir, level, env).code, 0);
    EXPECT_TRUE(Empty(home)) << "a --level run wrote into the player's data folder";
    EXPECT_TRUE(Empty(tmp)) << "the run's temporary data folder was left behind";
    std::vector<std::string> explicitDir = level;
    explicitDir.insert(explicitDir.end(), {"--data-dir", dir / "mine"});
    ASSERT_EQ(Cutpath(dir, explicitDir, env).code, 0);
    EXPECT_TRUE(fs::exists(dir / "mine/settings.db"));
    ASSERT_EQ(Cutpath(dir, {"run", "--seconds", "1"}, env).code, 0);
    EXPECT_TRUE(fs::exists(home + "/cutpath/settings.db"));
}

// solve finds a win on the first level, writes it as a world-unit script that `cutpath run` wins
// with, and gives the same figures for the same seed on one job as on two.
TEST(SolveCommand, FindsAndWritesAWinThatRunWinsWithAndRepeatsWithItsSeed) {
    engine::testing::TempDir dir;
    const std::vector<std::string> words = {"solve", "--level", Level("01"), "--samples", "4",  "--grid",
                                            "3",     "--seed",  "4",         "--limit",   "12", "--json"};
    std::vector<std::string> two = words, one = words;
    two.insert(two.end(), {"--jobs", "2", "--out", "two.jsonl", "--wrong-out", "wrong.jsonl"});
    one.insert(one.end(), {"--jobs", "1", "--out", "one.jsonl"});
    const Result a = Cutpath(dir, two), b = Cutpath(dir, one);
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    json ja = json::parse(a.out), jb = json::parse(b.out);
    EXPECT_EQ(ja["budget"], 1);
    EXPECT_EQ(ja["samples"], 4);
    EXPECT_TRUE(ja["win_found"]);
    EXPECT_EQ(ja["fewest_cuts"], 1);
    EXPECT_EQ(ja["samples_that_cut"], 4);
    EXPECT_GE(ja["chance_win_rate"].get<double>(), 0.5);  // any cut of the tutorial's block nearly always wins
    EXPECT_EQ(ja["grid"][0]["plays"], 3);
    EXPECT_EQ(ja["solution"]["wins_at"], (json{"720x1280", "1080x1920", "1440x2560"}));
    for (json* j : {&ja, &jb}) {
        for (const char* key : {"seconds", "jobs", "wrong_cut"}) j->erase(key);
        (*j)["solution"].erase("file");
    }
    EXPECT_EQ(ja, jb);
    const std::string script = ReadFile(dir / "two.jsonl");
    EXPECT_NE(script.find("\"space\": \"world\""), std::string::npos) << script;
    const Result run =
        Cutpath(dir, {"run", "--level", Level("01"), "--input", dir / "two.jsonl", "--events", "--screen", "720x1280"});
    EXPECT_NE(run.out.find("level_completed"), std::string::npos) << run.out;
}

// The main scene's levels as `cutpath levels --json` judges them with these extra words.
json CheckedLevels(const engine::testing::TempDir& dir, const std::vector<std::string>& words) {
    std::vector<std::string> all = {"levels", "--json", "--seed", "1"};
    all.insert(all.end(), words.begin(), words.end());
    const Result r = Cutpath(dir, all);
    const json j = json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out << r.err;
    if (j.is_discarded()) return json::object();
    EXPECT_EQ(r.code, j["ok"] ? 0 : 1) << r.err;
    return j;
}

// levels checks every level of the main scene: its solution wins at three screen sizes, no input
// does not win, its wrong cut loses. A level that stops doing so fails, named with its problem.
// The optimised build runs it: under the sanitizers it took minutes on two cores, and the same plays
// are held there by the shipped-level tests (every solution at five sizes, no input, the wrong cut).
TEST(LevelsCommand, EveryShippedLevelWinsWithItsSolutionAndLosesWithItsWrongCut) {
#ifndef NDEBUG
    GTEST_SKIP() << "the levels command's whole check runs in the optimised build";
#endif
    engine::testing::TempDir dir;
    const json j = CheckedLevels(dir, {"--samples", "2", "--limit", "12"});
    ASSERT_GE(j["levels"].size(), 30u);
    for (const json& level : j["levels"]) {
        SCOPED_TRACE(level["file"].get<std::string>());
        EXPECT_TRUE(level["ok"]) << level["problems"];
        EXPECT_EQ(level["solution"]["result"], "won");
        EXPECT_EQ(level["solution"]["wins_at"].size(), 3u);
        EXPECT_GT(level["time_to_win"].get<double>(), 1.0);
        EXPECT_NE(level["no_input"]["result"], "won");
        EXPECT_EQ(level["wrong_cut"]["result"], "lost");
        EXPECT_EQ(level["samples"], 2);
    }
    EXPECT_TRUE(j["levels"][0]["tutorial"]);
}

// Every level other than a tutorial is a puzzle: random swipes (200 a level, seed 1) win it at
// most a quarter of the time. Thousands of plays: the optimised build checks it (a minute or two
// on two cores); the sanitized Debug build plays the few samples of the test above.
TEST(LevelsCommand, EveryPuzzleIsWonByChanceAtMostAQuarterOfTheTime) {
#ifndef NDEBUG
    GTEST_SKIP() << "the chance-win rates are measured in the optimised build";
#endif
    engine::testing::TempDir dir;
    const json j = CheckedLevels(dir, {"--samples", "200", "--max-chance", "0.25", "--jobs", "2"});
    ASSERT_GE(j["levels"].size(), 30u);
    for (const json& level : j["levels"]) {
        SCOPED_TRACE(level["file"].get<std::string>());
        EXPECT_TRUE(level["ok"]) << level["problems"];
        EXPECT_GE(level["samples_that_cut"].get<int>(), 100);
        if (!level["tutorial"]) {
            EXPECT_LE(level["chance_win_rate"].get<double>(), 0.25);
        }
    }
}

// stats reads what a real game wrote: the first level won, the second lost and restarted from the
// failure screen, then won; the third restarted from the game screen in play, then won.
TEST(StatsCommand, TellsTheFunnelOfARealSessionAndDrawsIt) {
    engine::testing::TempDir dir;
    engine::testing::WriteFile(dir / "play.jsonl", R"(# world lines for the cuts; the buttons in pixels of 1080x1920
{"t": 0.5, "type": "swipe", "space": "world", "from": [0, 3.6], "to": [0, 1.4], "duration": 0.3}
{"t": 7.5, "type": "tap", "x": 540, "y": 260}
{"t": 8.466, "type": "swipe", "space": "world", "from": [-1.078, 4.837], "to": [-0.673, 1.574], "duration": 0.261}
{"t": 16.0, "type": "tap", "x": 540, "y": 260}
{"t": 17.0, "type": "swipe", "space": "world", "from": [-1.8, 3.0], "to": [1.8, 3.0], "duration": 0.3}
{"t": 25.0, "type": "tap", "x": 540, "y": 260}
{"t": 26.0, "type": "tap", "x": 110, "y": 1800}
{"t": 27.0, "type": "swipe", "space": "world", "from": [-1.0, 2.5], "to": [1.0, 2.5], "duration": 0.3}
)");
    const std::string data = dir / "data";
    ASSERT_EQ(Cutpath(dir, {"run", "--data-dir", data, "--input", dir / "play.jsonl", "--seconds", "34"}).code, 0);
    const Result r = Cutpath(dir, {"stats", "--data-dir", data, "--json", "--out", dir / "funnel.png"});
    ASSERT_EQ(r.code, 0) << r.err;
    const json j = json::parse(r.out);
    const json& levels = j["levels"];
    ASSERT_GE(levels.size(), 10u);
    struct Row {
        const char* level;
        int starts, wins, fails, restarts;
    };
    for (const Row& e : {Row{"levels/01.json", 1, 1, 0, 0}, Row{"levels/02.json", 2, 1, 1, 1},
                         Row{"levels/03.json", 2, 1, 0, 1}, Row{"levels/04.json", 0, 0, 0, 0}}) {
        const json* row = nullptr;
        for (const json& l : levels) row = l["level"] == e.level ? &l : row;
        ASSERT_NE(row, nullptr) << e.level;
        EXPECT_EQ((*row)["starts"], e.starts) << e.level;
        EXPECT_EQ((*row)["wins"], e.wins) << e.level;
        EXPECT_EQ((*row)["fails"], e.fails) << e.level;
        EXPECT_EQ((*row)["restarts"], e.restarts) << e.level;
    }
    EXPECT_EQ(levels[0]["median_win_time"], 3.0);  // the level timer's whole seconds
    EXPECT_TRUE(levels[4]["median_win_time"].is_null());
    EXPECT_NE(r.err.find("wrote " + dir / "funnel.png"), std::string::npos) << r.err;
    const std::string png = engine::testing::ReadFile(dir / "funnel.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto be32 = [&png](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1200u);  // the header's width; one row of bars per level below the title
    EXPECT_GT(be32(20), 10u * 60u);

    const Result text = Cutpath(dir, {"stats", "--data-dir", data});
    EXPECT_NE(text.out.find("levels/02.json (tutorial)"), std::string::npos) << text.out;
    const Result missing = Cutpath(dir, {"stats", "--data-dir", dir / "nothing"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no analytics reports in " + dir / "nothing"), std::string::npos) << missing.err;
    // A chart that the disk cannot take is an error, not a file of no bytes and a success.
    const Result full = Cutpath(dir, {"stats", "--data-dir", data, "--out", "/dev/full"});
    EXPECT_EQ(full.code, 1);
    EXPECT_NE(full.err.find("/dev/full: cannot write: No space left on device"), std::string::npos) << full.err;
}

// stats reads its input as the loader reads every file: a regular file of bounded size, a bad
// line skipped with its number. A FIFO does not wait for a writer, /dev/zero does not fill the
// memory, an analytics line with the wrong types does not abort.
TEST(StatsCommand, ReadsItsInputUnderTheLoadersRules) {
    engine::testing::TempDir dir;
    struct Input {
        const char* name;
        std::function<void(const std::string& file)> make;
        int code;
        const char* message;
    };
    const Input inputs[] = {
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, 1, "not a regular file"},
        {"a link to /dev/zero", [](const std::string& f) { fs::create_symlink("/dev/zero", f); }, 1,
         "not a regular file"},
        {"a file past the size limit",
         [](const std::string& f) {
             std::ofstream(f) << "{}\n";
             fs::resize_file(f, (uintmax_t{512} << 20) + 1);  // sparse: no disk space taken
         },
         1, "larger than"},
        {"lines of the wrong types",
         [](const std::string& f) {
             std::ofstream(f)
                 << R"({"call": "report_event", "event": "level_start", "params": [{"key": "level_name", "value": 0}]})"
                 << "\n"
                 << R"({"call": 1, "event": "level_start"})"
                 << "\n"
                 << R"({"call": "report_event", "event": 2})"
                 << "\n"
                 << R"({"call": "report_event", "event": "level_finish", "params": [{"key": 3, "value": 0}]})"
                 << "\n";
         },
         0, "analytics_events.jsonl:2: skipped: \"call\" is not a string"},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        const std::string data = dir / input.name;
        fs::create_directories(data);
        input.make(data + "/analytics_events.jsonl");
        const Result r = Cutpath(dir, {"stats", "--data-dir", data});
        EXPECT_EQ(r.code, input.code);
        EXPECT_NE(r.err.find(input.message), std::string::npos) << r.err;
        if (input.code == 0) {
            EXPECT_NE(r.err.find(":3: skipped: \"event\" is not a string"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(":4: skipped: its \"level_name\""), std::string::npos) << r.err;
            EXPECT_NE(r.out.find("3 unreadable lines skipped"), std::string::npos) << r.out;
        }
    }
}

// hero-limits measures on probe levels it writes (kept with --write) and reports each limit.
TEST(HeroLimitsCommand, MeasuresOnProbeLevelsItCanKeep) {
    engine::testing::TempDir dir;
    const Result r = Cutpath(dir, {"hero-limits", "--step", "0.5", "--json", "--write", dir / "probes"});
    ASSERT_EQ(r.code, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["gap"]["sizes"], (json{0.1, 0.6, 1.1, 1.6, 2.1, 2.6}));
    EXPECT_EQ(j["gap"]["limit"], 2.1);
    EXPECT_EQ(j["gap"]["first_failure"], 2.6);
    EXPECT_EQ(j["step"]["limit"], 1.05);
    EXPECT_EQ(j["ceiling"]["limit"], 2.0);
    EXPECT_TRUE(fs::exists(dir / "probes/gap-2.60.json"));
    // A kept probe is a level like any other: the cut of the block behind the hero sets him going.
    engine::testing::WriteFile(
        dir / "go.jsonl", R"({"t": 0.3, "type": "swipe", "space": "world", "from": [-6.6, 3.3], "to": [-6.6, 1.9],)"
                          R"( "duration": 0.2})");
    const Result run = Cutpath(dir, {"run", "--level", dir / "probes/step-1.05.json", "--input", dir / "go.jsonl",
                                     "--events", "--seconds", "12"});
    EXPECT_NE(run.out.find("level_completed"), std::string::npos) << run.out << run.err;
}

// The width and height of a PNG, from its header.
std::pair<int, int> PngSize(const std::string& bytes) {
    auto word = [&bytes](size_t at) {
        int v = 0;
        for (size_t i = at; i < at + 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
        return v;
    };
    return bytes.size() < 24 ? std::pair{0, 0} : std::pair{word(16), word(20)};
}

// sheet lays pictures out in rows of --columns cells the size of the largest, each labelled, the
// title above: 12-pixel margins, 26 pixels of label under a cell, 40 of title.
TEST(SheetCommand, LaysThePicturesOutInCellsTheSizeOfTheLargest) {
    engine::testing::TempDir dir;
    const std::pair<int, int> hand = PngSize(engine::testing::ReadFile(Sprite("hand")));
    const std::pair<int, int> marker = PngSize(engine::testing::ReadFile(Sprite("marker")));
    ASSERT_GT(hand.first, marker.first);
    const Result r = Cutpath(dir, {"sheet", "--out", dir / "sheet.png", "--columns", "2", "--title", "Sprites",
                                   Sprite("hand"), Sprite("marker"), Sprite("marker")});
    ASSERT_EQ(r.code, 0) << r.err;
    const int cellW = std::max(hand.first, marker.first), cellH = std::max(hand.second, marker.second);
    EXPECT_EQ(PngSize(engine::testing::ReadFile(dir / "sheet.png")),
              (std::pair{12 + 2 * (cellW + 12), 12 + 40 + 2 * (cellH + 26 + 12)}));
}

struct BadCall {
    std::vector<std::string> words;
    int code;
    const char* message;  // part of the one error line
};

TEST(ToolCommands, RefuseBadCallsWithOneLine) {
    engine::testing::TempDir dir;
    const BadCall calls[] = {
        {{"solve"}, 2, "cutpath solve: --level FILE is required"},
        {{"solve", "--level", Level("01"), "--samples", "x"}, 2, "--samples takes a whole number"},
        {{"solve", "--level", Level("01"), "--jobs", "0"}, 2, "--jobs takes a whole number from 1"},
        {{"solve", "--level", Level("01"), "--seed", "-1"}, 2, "--seed takes a whole number >= 0"},
        {{"solve", "--level", Level("01"), "--grid"}, 2, "--grid needs a value"},
        {{"solve", "--level", Level("01"), "--events"}, 2, "--events is an option of run, not of this command"},
        {{"solve", "--level", dir / "missing.json", "--samples", "1"}, 1, "missing.json"},
        {{"levels", "--level", Level("01")}, 2, "levels checks the scene's lists"},
        {{"levels", "--max-chance", "2"}, 2, "--max-chance takes a rate from 0 to 1"},
        {{"levels", "--json", "--markdown"}, 2, "give --json or --markdown, not both"},
        {{"stats", "--seed", "1"}, 2, "cutpath stats: unknown option \"--seed\""},
        {{"stats", "--out"}, 2, "--out needs a value"},
        {{"sheet", Sprite("hand")}, 2, "cutpath sheet: --out SHEET.png is required"},
        {{"sheet", "--out", dir / "s.png"}, 2, "name at least one picture to lay out"},
        {{"sheet", "--out", dir / "s.png", "--columns", "0", Sprite("hand")}, 2, "--columns takes a whole number"},
        {{"sheet", "--out", dir / "s.png", "--seed", "1"}, 2, "unknown option \"--seed\""},
        {{"sheet", "--out", dir / "s.png", dir / "missing.png"}, 1, "missing.png: cannot read the PNG"},
        {{"sheet", "--out", "/dev/full", Sprite("hand")}, 1, "/dev/full: cannot write: No space left on device"},
    };
    for (const BadCall& c : calls) {
        SCOPED_TRACE(c.words[0] + " " + (c.words.size() > 1 ? c.words.back() : ""));
        const Result r = Cutpath(dir, c.words);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// An option that names a file or folder, given an empty value (an unset variable, as in
// --level "$LEVEL"), is an error naming the option, never taken as no option: a --level ""
// run would otherwise play the main scene on the player's own save.
TEST(ToolCommands, RefuseAnEmptyPathNamingTheOption) {
    engine::testing::TempDir dir;
    const std::vector<std::vector<std::string>> calls = {
        {"run", "--level", "", "--seconds", "1"},
        {"run", "--scene", ""},
        {"run", "--input", ""},
        {"run", "--assets", ""},
        {"run", "--data-dir", ""},
        {"screenshot", "--out", ""},
        {"screenshot", "--out", dir / "s.png", "--level", ""},
        {"solve", "--level", ""},
        {"solve", "--level", Level("01"), "--out", ""},
        {"solve", "--level", Level("01"), "--wrong-out", ""},
        {"levels", "--scene", ""},
        {"stats", "--data-dir", ""},
        {"stats", "--out", ""},
        {"sheet", "--out", "", Sprite("hand")},
        {"sheet", "--out", dir / "s.png", "--assets", "", Sprite("hand")},
        {"hero-limits", "--write", ""},
        {"build-flags", "--data-dir", "", "--platform", "ios"},
    };
    for (const std::vector<std::string>& words : calls) {
        const auto empty = std::find(words.begin(), words.end(), "");
        ASSERT_NE(empty, words.end());
        const std::string option = *(empty - 1);
        SCOPED_TRACE(words[0] + " " + option);
        const Result r = Cutpath(dir, words, {"XDG_DATA_HOME=" + dir / "xdg", "HOME=" + dir / "home"});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(option + " needs a path, not an empty value"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_TRUE(Empty(dir / "xdg"));
    EXPECT_TRUE(Empty(dir / "home"));
    EXPECT_FALSE(fs::exists(dir / "s.png"));
}

}  // namespace
