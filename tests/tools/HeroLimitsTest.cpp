// The hero's limits as docs/levels.md gives them, played on the probe levels of
// `cutpath hero-limits`: each side of each limit.

#include <gtest/gtest.h>

#include "app/tools/HeroLimits.h"
#include "app/tools/LevelPlay.h"
#include "platform/services/DebugLog.h"
#include "support/TempDir.h"

using namespace cutpath;

namespace {

struct LimitCase {
    ProbeKind kind;
    float size;
    bool passes;
};

TEST(HeroLimits, TheDocumentedLimitsHold) {
    engine::Debug::ScopedCapture quiet;
    engine::testing::TempDir dir;
    // Gaps and steps get harder as the size grows, ceilings as it shrinks, so the failing size
    // lies above the limit for the first two (2.2 passes, 2.3 fails) and below it for ceilings
    // (1.7 passes, 1.55 fails).
    const LimitCase cases[] = {
        {ProbeKind::GAP, 1.0f, true},     {ProbeKind::GAP, 2.2f, true},       {ProbeKind::GAP, 2.3f, false},
        {ProbeKind::STEP, 0.5f, true},    {ProbeKind::STEP, 1.4f, true},      {ProbeKind::STEP, 1.5f, false},
        {ProbeKind::CEILING, 1.7f, true}, {ProbeKind::CEILING, 1.55f, false}, {ProbeKind::CEILING, 2.5f, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.size));
        const std::string file = dir / "probe.json";
        // Each case overwrites the same probe file, so it must be written before its play starts.
        engine::testing::WriteFile(file, ProbeLevel(c.kind, c.size));
        PlaySetup setup;
        setup.run.level = file;
        setup.inputText = ProbeInput();
        setup.timeLimit = 15.0;
        PlayOutcome o;
        std::string error;
        ASSERT_TRUE(PlayLevel(setup, nullptr, o, error)) << error;
        // Anything but a win counts as not passing, including a play still undecided when the 15
        // seconds run out.
        EXPECT_EQ(o.result == PlayResult::WON, c.passes) << ResultName(o.result) << " at " << o.time << " s";
    }
}

TEST(HeroLimits, TheLimitIsTheHardestSizeWithAllEasierOnesPassing) {
    // From the easy end 1.0 and 1.5 pass and 2.0 fails, which fixes the limit at 1.5; the later
    // pass at 2.5 cannot raise it and is reported separately.
    ProbeLimit gap{ProbeRanges()[0], {1.0f, 1.5f, 2.0f, 2.5f, 3.0f}, {true, true, false, true, false}};
    EXPECT_FLOAT_EQ(gap.Limit(), 1.5f);
    EXPECT_FLOAT_EQ(gap.FirstFailure(), 2.0f);
    EXPECT_EQ(gap.PassesBeyondTheLimit(), std::vector<float>{2.5f});
    ProbeLimit ceiling{ProbeRanges()[2], {1.0f, 1.5f, 2.0f}, {false, true, true}};  // lower is harder
    EXPECT_FLOAT_EQ(ceiling.Limit(), 1.5f);
    EXPECT_FLOAT_EQ(ceiling.FirstFailure(), 1.0f);
    // With no passing size the limit is negative, which no real size can be.
    ProbeLimit none{ProbeRanges()[1], {1.0f}, {false}};
    EXPECT_LT(none.Limit(), 0.0f);
}

}  // namespace
