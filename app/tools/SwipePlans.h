#pragma once
// SwipePlans: the inputs `cutpath solve` and `cutpath levels` try on a level.
//
// Random swipes (RandomSwipes): 1 to the budget of cuts; the first pressed at a
// random moment of the first FIRST_CUT_WINDOW seconds, each next one a random
// pause after the one before. Each swipe is aimed when it is due, at a block as
// it stands then: a straight line through a random point of the block's box at a
// random angle, starting and ending a random margin outside the box, kept on the
// screen.
//
// The grid (GridPlan): straight lines across the blocks as they stand at the
// start (upright and level lines at even fractions of each block, and both
// diagonals), pressed at fixed moments; every ordered choice of lines for k
// cuts at increasing moments.

#include <cstdint>
#include <vector>

#include "app/tools/LevelPlay.h"
#include "platform/core/Random.h"

namespace cutpath {

class RandomSwipes final : public SwipeChooser {
public:
    static constexpr double FIRST_CUT_WINDOW = 4.0;  // seconds: the first press falls in [0.3, this)
    static constexpr double EARLIEST_PRESS = 0.3;    // seconds
    static constexpr double MIN_PAUSE = 0.3;         // seconds between one release and the next press
    static constexpr double MAX_PAUSE = 3.0;
    static constexpr double MIN_DURATION = 0.15;  // seconds a swipe lasts
    static constexpr double MAX_DURATION = 0.35;
    static constexpr float MIN_MARGIN = 0.2f;  // units a swipe starts and ends outside the block's box
    static constexpr float MAX_MARGIN = 1.5f;

    // Plans 1 to `budget` swipes (at least 1) from `seed`; lines are drawn as each is due.
    RandomSwipes(uint64_t seed, int budget);

    double NextTime() const override;
    WorldSwipe Choose(const LevelView& view) override;
    int Planned() const { return static_cast<int>(times_.size()); }

private:
    double Uniform(double lo, double hi) { return lo + (hi - lo) * rng_.Value(); }

    engine::Rng rng_;
    std::vector<double> times_;      // press times
    std::vector<double> durations_;  // per swipe
    size_t next_ = 0;
};

// One line of the grid, and the moments at which its swipes are pressed.
struct GridPlan {
    static constexpr double SWIPE_DURATION = 0.2;  // seconds
    static constexpr float MARGIN = 0.6f;          // units the lines reach beyond a block's box

    std::vector<WorldSwipe> lines;  // time 0: where each line runs
    std::vector<double> moments;    // press times to choose from

    // The grid for k cuts over the blocks of `view`: finer for one cut, coarser for more.
    static GridPlan For(const LevelView& view, int cuts);
    // Ordered choices of `cuts` lines at increasing moments.
    uint64_t Count(int cuts) const;
    // The `index`-th choice (0 <= index < Count(cuts)).
    std::vector<WorldSwipe> Choice(int cuts, uint64_t index) const;
    // Up to `limit` choices spread evenly over all of them.
    std::vector<std::vector<WorldSwipe>> Spread(int cuts, uint64_t limit) const;
};

// Keeps a swipe's ends on the screen (pulled in along the line).
WorldSwipe KeepOnScreen(WorldSwipe swipe, const WorldRect& screen);

}  // namespace cutpath
