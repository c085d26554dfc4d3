// Every shipped level at the frame rates a player's device may give: its solution wins, its
// wrong cut loses and no input does not win, at 10, 20, 30, 60 and 144 frames a second and at
// 30 with uneven frames, each play deciding at the same moment of game time as at 60.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tools/PlayBatch.h"
#include "platform/services/DebugLog.h"
#include "support/ShippedLevels.h"

using namespace cutpath;

namespace {

using engine::testing::ShippedLevels;

constexpr double TIME_LIMIT = 20.0;   // game seconds a play may take
constexpr double ONE_STEP = 1.0 / 60;  // the game's step: the most an outcome's moment may move
constexpr int JOBS = 2;

struct Rate {
    const char* name;
    int fps;
    double jitter;
};
const Rate RATES[] = {{"60 fps", 60, 0.0},  {"10 fps", 10, 0.0},  {"20 fps", 20, 0.0},
                      {"30 fps", 30, 0.0},  {"144 fps", 144, 0.0}, {"30 fps, jitter 0.5", 30, 0.5}};

struct Input {
    const char* name;
    const char* suffix;  // beside the level: NN<suffix>, or none
    PlayResult result;   // what it must come to (no input: anything but a win)
};
const Input INPUTS[] = {{"solution", ".solution.jsonl", PlayResult::WON},
                        {"wrong cut", ".wrong.jsonl", PlayResult::LOST},
                        {"no input", nullptr, PlayResult::UNDECIDED}};

}  // namespace

// The plays of the table are many (levels x rates x inputs); the optimised build plays them all in
// seconds. Under the sanitizers (seven times slower) every third level plays at 60 and at the
// two rates furthest from it: 10 fps, and 30 with uneven frames.
TEST(FrameRateTable, EveryShippedLevelPlaysTheSameAtEveryFrameRate) {
#ifdef NDEBUG
    const size_t levelStride = 1, rateCount = std::size(RATES);
    std::vector<Rate> rates(RATES, RATES + rateCount);
#else
    const size_t levelStride = 3;
    std::vector<Rate> rates = {RATES[0], RATES[1], RATES[5]};
#endif
    engine::Debug::ScopedCapture quiet;
    std::vector<std::string> levels;
    const std::vector<std::string> shipped = ShippedLevels();
    ASSERT_GE(shipped.size(), 30u);
    for (size_t n = 0; n < shipped.size(); n += levelStride) levels.push_back(shipped[n]);
    std::vector<PlayTask> tasks;
    for (const std::string& level : levels) {
        for (const Rate& rate : rates) {
            for (const Input& input : INPUTS) {
                PlayTask t;
                t.setup.run.level = CUTPATH_SOURCE_DIR "/assets/levels/" + level + ".json";
                if (input.suffix) t.setup.run.input = CUTPATH_SOURCE_DIR "/assets/levels/" + level + input.suffix;
                t.setup.run.fps = rate.fps;
                t.setup.run.frameJitter = rate.jitter;
                t.setup.timeLimit = TIME_LIMIT;
                t.setup.seed = 1;
                tasks.push_back(std::move(t));
            }
        }
    }
    std::vector<PlayOutcome> outcomes;
    std::string error;
    ASSERT_TRUE(PlayAll(tasks, JOBS, outcomes, error)) << error;
    ASSERT_EQ(outcomes.size(), tasks.size());
    size_t i = 0;
    for (const std::string& level : levels) {
        const size_t at60 = i;  // rates[0] is 60 fps: the outcomes every rate is held to
        for (const Rate& rate : rates) {
            for (size_t k = 0; k < std::size(INPUTS); ++k, ++i) {
                const Input& input = INPUTS[k];
                const PlayOutcome& o = outcomes[i];
                const PlayOutcome& reference = outcomes[at60 + k];
                SCOPED_TRACE("level " + level + ", " + input.name + ", " + rate.name + ": " + ResultName(o.result) +
                             " at " + std::to_string(o.time) + " s");
                if (input.result == PlayResult::UNDECIDED) {
                    EXPECT_NE(o.result, PlayResult::WON);
                } else {
                    EXPECT_EQ(o.result, input.result);
                }
                EXPECT_EQ(o.result, reference.result);
                EXPECT_NEAR(o.time, reference.time, ONE_STEP + 1e-6);
                EXPECT_EQ(o.cuts, reference.cuts);
            }
        }
    }
}
