// The levels of an earlier release (tests/levels/compat, see its README) played on today's code
// in today's main scene: each outcome is the one that release gave, at about the same time.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "levels/SessionRun.h"
#include "platform/time/Time.h"

using namespace levelstest;

namespace {
std::string CompatFile(const std::string& name) { return CUTPATH_SOURCE_DIR "/tests/levels/compat/" + name; }

struct CompatLevel {
    const char* level;
    double wonAt;   // game seconds at which the release won it with its solution
    double lostAt;  // game seconds at which the release lost it with the wrong cut; 0: it has none
};
// As played by the release's own program at 1080x1920 (the README's table).
const CompatLevel LEVELS[] = {
    {"01", 5.30, 0}, {"02", 5.43, 0}, {"03", 5.35, 0},    {"04", 5.55, 0}, {"05", 5.30, 3.12},
    {"06", 6.27, 0}, {"07", 4.95, 0}, {"08", 5.23, 2.80}, {"09", 6.80, 0}, {"10", 6.93, 0},
};
// gtest names a case by its level.
void PrintTo(const CompatLevel& l, std::ostream* os) { *os << "level " << l.level; }

// How far today's decision may lie from the release's: a few frames of physics or walking, not a
// different way to the end.
constexpr double SAME_TIME = 0.5;
constexpr double LIMIT = 25.0;  // game seconds a play may take

void ExpectOutcomeAt(SessionRun& run, const std::string& outcome, double at) {
    run.RunUntil(LIMIT, outcome);
    ASSERT_EQ(run.Count(outcome), 1) << "events: " << ::testing::PrintToString(run.events);
    EXPECT_EQ(run.events.size(), 2u) << "loaded, then only the outcome: " << ::testing::PrintToString(run.events);
    EXPECT_NEAR(engine::Time::Now(), at, SAME_TIME);
}
}  // namespace

class CompatLevels : public ::testing::TestWithParam<CompatLevel> {};

TEST_P(CompatLevels, PlayAsTheyDidInTheirRelease) {
    const CompatLevel& l = GetParam();
    const std::string level = CompatFile(std::string(l.level) + ".json");
    {
        SCOPED_TRACE("its solution wins");
        SessionRun run;
        ASSERT_TRUE(run.Start(level, CompatFile(std::string(l.level) + ".solution.jsonl"))) << run.error;
        ExpectOutcomeAt(run, "completed", l.wonAt);
    }
    if (l.lostAt > 0) {
        SCOPED_TRACE("its wrong cut loses");
        SessionRun run;
        ASSERT_TRUE(run.Start(level, CompatFile(std::string(l.level) + ".wrong.jsonl"))) << run.error;
        ExpectOutcomeAt(run, "not_passed", l.lostAt);
    }
    {
        SCOPED_TRACE("without input it is not won");
        SessionRun run;
        ASSERT_TRUE(run.Start(level, "")) << run.error;
        run.RunUntil(LIMIT, "completed");
        EXPECT_EQ(run.Count("completed"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Release62dafe2, CompatLevels, ::testing::ValuesIn(LEVELS),
                         [](const ::testing::TestParamInfo<CompatLevel>& i) {
                             return "Level" + std::string(i.param.level);
                         });
