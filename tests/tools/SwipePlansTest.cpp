#include <gtest/gtest.h>

#include <cmath>

#include "app/tools/SwipePlans.h"
#include "app/tools/WorldSwipe.h"
#include "platform/input/PointerScript.h"

using namespace cutpath;
using engine::Vector2;

namespace {

const WorldRect SCREEN{Vector2(-8, -5), Vector2(8, 10)};
const WorldRect BLOCK{Vector2(-1, 2), Vector2(1, 3)};

bool Inside(const WorldRect& r, const Vector2& p) { return r.Contains(p); }

// Whether the segment crosses the rectangle (sampled finely).
bool Crosses(const WorldSwipe& s, const WorldRect& r) {
    for (int i = 0; i <= 1000; ++i) {
        if (r.Contains(s.from + (s.to - s.from) * (i / 1000.0f))) return true;
    }
    return false;
}

// The written line is an input-script line: world space, the points and times as given.
TEST(WorldSwipe, ScriptLinesParseAsWorldSwipes) {
    const WorldSwipe swipe{0.5, 0.3, Vector2(-1.25f, 3.2f), Vector2(0.0f, -0.0004f)};
    EXPECT_EQ(ScriptLine(swipe),
              R"({"t": 0.5, "type": "swipe", "space": "world", "from": [-1.25, 3.2], "to": [0, 0], "duration": 0.3})");
    engine::PointerScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(ScriptText({swipe, WorldSwipe{1.2345, 0.2, Vector2(1, 1), Vector2(2, 2)}}, "two\nlines"),
                             "s", error))
        << error;
    EXPECT_TRUE(script.events.front().world);
    EXPECT_EQ(script.events.front().line, 3);          // after the two comment lines
    EXPECT_DOUBLE_EQ(script.events.back().at, 1.435);  // 1.235 + 0.2: times to the millisecond
    const WorldSwipe rounded = WorldSwipe{1.23456, 0.2004, Vector2(1.00049f, 2), Vector2(3, 4)}.Rounded();
    EXPECT_DOUBLE_EQ(rounded.t, 1.235);
    EXPECT_DOUBLE_EQ(rounded.duration, 0.2);
    EXPECT_FLOAT_EQ(rounded.from.x, 1.0f);
}

struct ScreenCase {
    const char* what;
    WorldSwipe swipe;
    Vector2 from, to;
};

TEST(KeepOnScreen, PullsEndsInAlongTheLine) {
    // The screen is 16 x 15; 1% is kept clear: x in [-7.84, 7.84], y in [-4.85, 9.85].
    const ScreenCase cases[] = {
        {"inside: unchanged", {0, 0.2, Vector2(-1, 0), Vector2(1, 0)}, Vector2(-1, 0), Vector2(1, 0)},
        {"left end off screen", {0, 0.2, Vector2(-20, 1), Vector2(0, 1)}, Vector2(-7.84f, 1), Vector2(0, 1)},
        {"both ends off, upright", {0, 0.2, Vector2(2, 20), Vector2(2, -20)}, Vector2(2, 9.85f), Vector2(2, -4.85f)},
        {"wholly off screen: unchanged", {0, 0.2, Vector2(20, 0), Vector2(30, 0)}, Vector2(20, 0), Vector2(30, 0)},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldSwipe s = KeepOnScreen(c.swipe, SCREEN);
        EXPECT_NEAR(s.from.x, c.from.x, 1e-4);
        EXPECT_NEAR(s.from.y, c.from.y, 1e-4);
        EXPECT_NEAR(s.to.x, c.to.x, 1e-4);
        EXPECT_NEAR(s.to.y, c.to.y, 1e-4);
    }
}

// Random swipes: 1 to the budget of them, pressed in the first seconds with pauses between, each
// crossing a block of the view and starting and ending outside it; the same seed, the same swipes.
TEST(RandomSwipes, CrossABlockFromOutsideAtSpacedMomentsAndRepeatWithTheSeed) {
    LevelView view;
    view.budget = 3;
    view.blocks = {BLOCK};
    view.screen = SCREEN;
    int counts[4] = {0, 0, 0, 0};
    for (uint64_t seed = 0; seed < 300; ++seed) {
        RandomSwipes a(seed, 3), b(seed, 3);
        ASSERT_GE(a.Planned(), 1);
        ASSERT_LE(a.Planned(), 3);
        counts[a.Planned()] += 1;
        double lastEnd = 0.0;
        for (int i = 0; i < a.Planned(); ++i) {
            const double t = a.NextTime();
            if (i == 0) {
                EXPECT_GE(t, RandomSwipes::EARLIEST_PRESS);
                EXPECT_LT(t, RandomSwipes::FIRST_CUT_WINDOW);
            } else {
                EXPECT_GE(t - lastEnd, RandomSwipes::MIN_PAUSE - 1e-9);
                EXPECT_LE(t - lastEnd, RandomSwipes::MAX_PAUSE + 1e-9);
            }
            const WorldSwipe s = a.Choose(view), same = b.Choose(view);
            EXPECT_EQ(ScriptLine(s), ScriptLine(same));
            EXPECT_DOUBLE_EQ(s.t, t);
            EXPECT_GE(s.duration, RandomSwipes::MIN_DURATION);
            EXPECT_LE(s.duration, RandomSwipes::MAX_DURATION);
            EXPECT_FALSE(Inside(BLOCK, s.from)) << ScriptLine(s);
            EXPECT_FALSE(Inside(BLOCK, s.to)) << ScriptLine(s);
            EXPECT_TRUE(Crosses(s, BLOCK)) << ScriptLine(s);
            lastEnd = s.End();
        }
        EXPECT_LT(a.NextTime(), 0.0);
    }
    for (int k = 1; k <= 3; ++k) EXPECT_GT(counts[k], 60) << k << " cuts";  // about 100 each
}

// The grid: 5 upright, 5 level and 2 diagonal lines per block for one cut at 5 moments; for two
// cuts 3 + 3 + 2 lines and ordered pairs of 5 moments (10), with the second press later.
TEST(GridPlan, CountsAndChoicesCoverLinesAndMoments) {
    LevelView view;
    view.blocks = {BLOCK, WorldRect{Vector2(3, 0), Vector2(4, 2)}};
    view.screen = SCREEN;
    const GridPlan one = GridPlan::For(view, 1);
    EXPECT_EQ(one.lines.size(), 24u);
    EXPECT_EQ(one.Count(1), 24u * 5u);
    const GridPlan two = GridPlan::For(view, 2);
    EXPECT_EQ(two.lines.size(), 16u);
    EXPECT_EQ(two.Count(2), 16u * 16u * 10u);
    for (uint64_t i = 0; i < two.Count(2); i += 37) {
        const std::vector<WorldSwipe> c = two.Choice(2, i);
        ASSERT_EQ(c.size(), 2u);
        EXPECT_GT(c[1].t, c[0].End());
    }
    for (const WorldSwipe& line : one.lines) {
        EXPECT_TRUE(Crosses(line, BLOCK) || Crosses(line, view.blocks[1])) << ScriptLine(line);
    }
    const auto spread = two.Spread(2, 100);
    EXPECT_EQ(spread.size(), 100u);
    EXPECT_EQ(ScriptText(spread.front()), ScriptText(two.Choice(2, 0)));
    EXPECT_EQ(one.Spread(1, 1000).size(), one.Count(1));  // fewer than asked: all of them
    EXPECT_TRUE(GridPlan::For(LevelView{}, 1).Spread(1, 10).empty());
}

}  // namespace
