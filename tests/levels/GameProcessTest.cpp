// The real game as a process: killed right after each of its commits to settings.db,
// and started where no data folder can be made.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/DebugLog.h"
#include "platform/storage/SettingsDatabase.h"
#include "platform/storage/StoredSettings.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Level 1 won, NEXT, level 2 won, NEXT: in the main scene on the default screen.
constexpr const char* TWO_WINS =
    R"({"t": 0.5, "type": "swipe", "space": "world", "from": [0, 3.6], "to": [0, 1.4], "duration": 0.3}
{"t": 7.5, "type": "tap", "x": 540, "y": 260}
{"t": 8.5, "type": "swipe", "space": "world", "from": [-1.8, 3.0], "to": [1.8, 3.0], "duration": 0.3}
{"t": 16.0, "type": "tap", "x": 540, "y": 260}
)";
constexpr int MOST_COMMITS = 10;  // far more than the run makes

int Lines(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// Runs `cutpath run` with these words (quoted by the caller) and the environment
// assignments before them; returns the exit status (-1 when it did not exit).
int RunGame(const std::string& environment, const std::string& words, const std::string& out, const std::string& err) {
    const std::string command =
        environment + " '" + CUTPATH_EXECUTABLE + "' run " + words + " > '" + out + "' 2> '" + err + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Killed right after each of its commits while it wins two levels, the game leaves
// every state whole: the level index and the player's level counter advanced
// together, every win it printed stored, nothing moved aside as damaged.
TEST(GameProcess, KilledAfterAnyCommitOfItsWinsItStoredTheIndexAndTheCounterTogether) {
    engine::testing::TempDir inputDir;
    const std::string input = inputDir / "two-wins.jsonl";
    std::ofstream(input) << TWO_WINS;
    int crashes = 0;
    bool finished = false;
    for (int commits = 1; commits <= MOST_COMMITS && !finished; ++commits) {
        SCOPED_TRACE("killed after commit " + std::to_string(commits));
        engine::testing::TempDir data;
        const std::string events = inputDir / "events.jsonl";
        const int code = RunGame("CUTPATH_TEST_EXIT_AFTER_COMMITS=" + std::to_string(commits),
                                 "--seconds 17 --events --input '" + input + "' --data-dir '" + data.Path() + "'",
                                 events, "/dev/null");
        ASSERT_TRUE(code == 0 || code == engine::SettingsDatabase::TEST_EXIT_CODE) << code;
        finished = code == 0;
        crashes += finished ? 0 : 1;

        for (const auto& entry : fs::directory_iterator(data.Path())) {
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
        }
        engine::Debug::ScopedCapture quiet;
        engine::StoredSettings store;
        ASSERT_TRUE(store.Open(data.Path()));
        const int index = store.GetInt("CurrentLevelNumber", 0);
        EXPECT_EQ(store.GetInt("Level", 1), index + 1);          // the counter never one behind the index
        EXPECT_EQ(index, Lines(events, "\"level_completed\""));  // every win printed is stored
        EXPECT_TRUE(quiet.Lines().empty()) << quiet.Lines()[0];
    }
    EXPECT_TRUE(finished);
    EXPECT_GE(crashes, 2);  // one commit per win at least
}

// A data folder that cannot be made: the game plays all the same, keeps its progress in
// memory, says so once, and writes no file anywhere.
TEST(GameProcess, PlaysWithoutADataFolderAndSaysOnceThatNothingIsKept) {
    engine::testing::TempDir tmp;
    const std::string file = tmp / "a-file";
    std::ofstream(file) << "not a folder";
    const std::pair<const char*, std::string> cases[] = {
        {"a file in its place", file},
        {"under a file", file + "/cutpath"},
        {"where nothing can be made", "/proc/cutpath-data"},
    };
    for (const auto& [name, dataDir] : cases) {
        SCOPED_TRACE(name);
        const std::string out = tmp / "out.txt", err = tmp / "err.txt";
        EXPECT_EQ(RunGame("", "--frames 30 --events --data-dir '" + dataDir + "'", out, err), 0);
        EXPECT_EQ(Lines(out, "\"level_loaded\""), 1);
        EXPECT_EQ(Lines(err, "progress will not be kept"), 1);
        EXPECT_EQ(Lines(err, dataDir), 1);  // the one line names the folder
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(tmp.Path())) files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"a-file", "err.txt", "out.txt"}));
    }
}

}  // namespace
