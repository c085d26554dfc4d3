// Steady frames allocate nothing: shipped levels played with their solutions, counted through the
// global operator new and Bullet's allocator hook, over frames where the hero walks (pushing the crate
// of level 06) with the pieces at rest, and where the completion screen of the largest level (07)
// stands idle.

#include <gtest/gtest.h>

#include <cstdlib>

#include "SessionRun.h"
#include "support/AllocationCounter.h"
#include "support/BulletAllocations.h"

namespace {

// Allocations made while the session runs frames first .. last (frame numbers as --events counts them).
long AllocationsOverFrames(levelstest::SessionRun& run, int& frame, int first, int last) {
    for (; frame < first - 1; ++frame) run.session.RunFrame();
    const long before = testsupport::Allocations();
    for (; frame < last; ++frame) run.session.RunFrame();
    return testsupport::Allocations() - before;
}
}  // namespace

TEST(FrameAllocation, SteadyFramesOfTheLargestLevelAllocateNothing) {
    ASSERT_TRUE(testsupport::g_bulletHooked);
    const std::string levels = std::string(CUTPATH_SOURCE_DIR) + "/assets/levels/";
    {
        levelstest::SessionRun run;
        ASSERT_TRUE(run.Start(levels + "06.json", levels + "06.solution.jsonl")) << run.error;
        int frame = 0;
        EXPECT_EQ(AllocationsOverFrames(run, frame, 146, 200), 0) << "walking and pushing, pieces at rest";
        AllocationsOverFrames(run, frame, 201, 300);
        EXPECT_EQ(run.Count("completed"), 1);  // the frames above are the ones of a level being won
    }
    levelstest::SessionRun run;
    ASSERT_TRUE(run.Start(levels + "07.json", levels + "07.solution.jsonl")) << run.error;
    int frame = 0;
    EXPECT_EQ(AllocationsOverFrames(run, frame, 420, 719), 0) << "completion screen idle";
    EXPECT_EQ(run.Count("completed"), 1);
}

