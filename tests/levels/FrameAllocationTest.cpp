// Steady frames allocate nothing: shipped levels played with their solutions, counted through the
// global operator new and Bullet's allocator hook, over frames where the hero walks pushing a crate (the
// level in data/push-crate.json) with the pieces at rest, where the pieces of level 07's cut settle and
// its hero turns and walks to the door (through the door's trigger), and where its completion screen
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
        const std::string push = std::string(CUTPATH_TEST_DATA_DIR) + "/push-crate";
        ASSERT_TRUE(run.Start(push + ".json", push + ".solution.jsonl")) << run.error;
        int frame = 0;
        EXPECT_EQ(AllocationsOverFrames(run, frame, 146, 200), 0) << "walking and pushing, pieces at rest";
        AllocationsOverFrames(run, frame, 201, 300);
        EXPECT_EQ(run.Count("completed"), 1);  // the frames above are the ones of a level being won
    }
    levelstest::SessionRun run;
    ASSERT_TRUE(run.Start(levels + "07.json", levels + "07.solution.jsonl")) << run.error;
    int frame = 0;
    EXPECT_EQ(AllocationsOverFrames(run, frame, 60, 112), 0) << "pieces settling, the hero's turn and walk to the door";
    EXPECT_EQ(AllocationsOverFrames(run, frame, 420, 719), 0) << "completion screen idle";
    EXPECT_EQ(run.Count("completed"), 1);
}

