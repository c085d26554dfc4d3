/*
 * Makes the swipes that the solver tries, in two ways: random ones aimed at a block as it stands
 * when the swipe is due, and a numbered grid of fixed lines and moments. The random plan draws all
 * its times up front and its aim only when asked, so the caller alternates between asking for the
 * next time and choosing a swipe. The grid turns an index into a choice of moments and lines,
 * which lets it take an even spread without building all choices. Both trim their swipes to the
 * screen.
 */
#include "app/tools/SwipePlans.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cutpath {

namespace {

using engine::Vector2;

constexpr float SCREEN_INSET = 0.01f;  // share of the screen kept clear at its edges

// Parameters [t0, t1] where the line p + d t is inside the rectangle; false when it misses.
bool LineInRect(const Vector2& p, const Vector2& d, const WorldRect& r, float& t0, float& t1) {
    return engine::LineInRect(p, d, r.min, r.max, t0, t1);
}

// Increasing choices of k of the n moments, as index lists, in lexicographic order.
std::vector<std::vector<int>> Combinations(int n, int k) {
    // With n = 5 and k = 2 this gives 10 lists, from {0,1} and {0,2} to {3,4}. k = 0 gives one
    // empty list and k > n gives none. The lambda takes itself as an argument in order to recurse.
    std::vector<std::vector<int>> out;
    std::vector<int> pick(static_cast<size_t>(k));
    auto fill = [&](auto&& self, int from, int depth) -> void {
        if (depth == k) {
            out.push_back(pick);
            return;
        }
        for (int i = from; i < n; ++i) {
            pick[static_cast<size_t>(depth)] = i;
            self(self, i + 1, depth + 1);
        }
    };
    if (k >= 0 && k <= n) fill(fill, 0, 0);
    return out;
}

// The grid's lines across one block: upright and level ones at the fractions, then both diagonals.
void BlockLines(const WorldRect& r, const std::vector<float>& fractions, std::vector<WorldSwipe>& out) {
    // Lines start and end this far outside the block, so that a swipe crosses it fully. Five
    // fractions give 5 + 5 + 2 = 12 lines. Their time of 0.0 is filled in later by Choice.
    const float m = GridPlan::MARGIN;
    for (float f : fractions) {
        const float x = r.min.x + r.Width() * f;
        out.push_back({0.0, GridPlan::SWIPE_DURATION, Vector2(x, r.max.y + m), Vector2(x, r.min.y - m)});
    }
    for (float f : fractions) {
        const float y = r.min.y + r.Height() * f;
        out.push_back({0.0, GridPlan::SWIPE_DURATION, Vector2(r.min.x - m, y), Vector2(r.max.x + m, y)});
    }
    const Vector2 corners[2][2] = {{Vector2(r.min.x, r.max.y), Vector2(r.max.x, r.min.y)},
                                   {Vector2(r.min.x, r.min.y), Vector2(r.max.x, r.max.y)}};
    for (const auto& c : corners) {
        const Vector2 along = c[1] - c[0];
        const float length = along.Magnitude();
        // A block shrunk to a point has no diagonal direction, and dividing by its length would
        // spoil the swipe.
        if (length < 1e-6f) continue;
        const Vector2 d = along * (m / length);
        out.push_back({0.0, GridPlan::SWIPE_DURATION, c[0] - d, c[1] + d});
    }
}

uint64_t Power(uint64_t base, int exponent) {
    uint64_t r = 1;
    // Stops at UINT64_MAX instead of wrapping round. The test divides before multiplying, and the
    // check for 0 keeps it from dividing by zero.
    for (int i = 0; i < exponent; ++i) r = base != 0 && r > UINT64_MAX / base ? UINT64_MAX : r * base;
    return r;
}

}  // namespace

WorldSwipe KeepOnScreen(WorldSwipe swipe, const WorldRect& screen) {
    const Vector2 inset(screen.Width() * SCREEN_INSET, screen.Height() * SCREEN_INSET);
    const WorldRect inner{screen.min + inset, screen.max - inset};
    const Vector2 along = swipe.to - swipe.from;
    float t0 = 0.0f, t1 = 0.0f;
    // Along the swipe, 0 is the press and 1 the release. A swipe from x = -2 to 8 with the inner
    // screen from 0 to 6 gives 0.2 and 0.8, and so runs from 0 to 6. One that misses the inner
    // screen is returned unchanged.
    if (!LineInRect(swipe.from, along, inner, t0, t1) || t1 < 0.0f || t0 > 1.0f) return swipe;
    // Both ends are measured from the old start, which the next line overwrites.
    const Vector2 from = swipe.from;
    swipe.from = from + along * std::max(t0, 0.0f);
    swipe.to = from + along * std::min(t1, 1.0f);
    return swipe;
}

// The order of the draws is part of the result: adding or moving one changes every later number
// from the same seed. Each press comes after the previous swipe's duration plus a pause.
RandomSwipes::RandomSwipes(uint64_t seed, int budget) : rng_(seed) {
    const int count = 1 + rng_.Range(0, std::max(budget, 1));
    double t = Uniform(EARLIEST_PRESS, FIRST_CUT_WINDOW);
    for (int i = 0; i < count; ++i) {
        const double duration = Uniform(MIN_DURATION, MAX_DURATION);
        times_.push_back(t);
        durations_.push_back(duration);
        t += duration + Uniform(MIN_PAUSE, MAX_PAUSE);
    }
}

double RandomSwipes::NextTime() const { return next_ < times_.size() ? times_[next_] : -1.0; }

// Call it only while NextTime() is not negative, since the times are indexed unchecked. Each call
// uses up one planned time.
WorldSwipe RandomSwipes::Choose(const LevelView& view) {
    WorldSwipe swipe;
    swipe.t = times_[next_];
    swipe.duration = durations_[next_];
    ++next_;
    if (view.blocks.empty()) {  // nothing left to aim at: across the middle of the screen
        const Vector2 c = view.screen.Center();
        swipe.from = Vector2(c.x - 1.0f, c.y);
        swipe.to = Vector2(c.x + 1.0f, c.y);
        return swipe;
    }
    const WorldRect& block = view.blocks[static_cast<size_t>(rng_.Range(0, static_cast<int>(view.blocks.size())))];
    const Vector2 p(static_cast<float>(Uniform(block.min.x, block.max.x)),
                    static_cast<float>(Uniform(block.min.y, block.max.y)));
    const double angle = Uniform(0.0, 2.0 * std::numbers::pi);
    const Vector2 d(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
    float t0 = 0.0f, t1 = 0.0f;
    // The point lies in the block, so t0 is at or before it and t1 at or after it. As d has length
    // 1, the margins below are plain world units.
    LineInRect(p, d, block, t0, t1);
    const float before = static_cast<float>(Uniform(MIN_MARGIN, MAX_MARGIN));
    const float after = static_cast<float>(Uniform(MIN_MARGIN, MAX_MARGIN));
    swipe.from = p + d * (t0 - before);
    swipe.to = p + d * (t1 + after);
    return KeepOnScreen(swipe, view.screen);
}

// More cuts get fewer lines, because the choices multiply. For one block, one cut has 12 lines at
// 5 moments, 60 choices; two cuts have 8 lines, so 64 pairs at 10 pairs of moments, 640 choices.
GridPlan GridPlan::For(const LevelView& view, int cuts) {
    GridPlan plan;
    const std::vector<float> fractions = cuts <= 1 ? std::vector<float>{1 / 6.f, 2 / 6.f, 3 / 6.f, 4 / 6.f, 5 / 6.f}
                                                   : std::vector<float>{0.25f, 0.5f, 0.75f};
    plan.moments =
        cuts <= 1 ? std::vector<double>{0.3, 1.0, 2.0, 3.0, 4.5} : std::vector<double>{0.3, 1.5, 3.0, 4.5, 6.0};
    for (const WorldRect& block : view.blocks) BlockLines(block, fractions, plan.lines);
    for (WorldSwipe& line : plan.lines) line = KeepOnScreen(line, view.screen);
    return plan;
}

uint64_t GridPlan::Count(int cuts) const {
    const uint64_t combos = Combinations(static_cast<int>(moments.size()), cuts).size();
    const uint64_t tuples = Power(lines.size(), cuts);
    return tuples != 0 && combos > UINT64_MAX / tuples ? UINT64_MAX : combos * tuples;
}

std::vector<WorldSwipe> GridPlan::Choice(int cuts, uint64_t index) const {
    const std::vector<std::vector<int>> combos = Combinations(static_cast<int>(moments.size()), cuts);
    const uint64_t tuples = Power(lines.size(), cuts);
    const std::vector<int>& when = combos[static_cast<size_t>(index / tuples)];
    uint64_t rest = index % tuples;
    std::vector<WorldSwipe> out;
    for (int i = 0; i < cuts; ++i) {
        WorldSwipe s = lines[static_cast<size_t>(rest % lines.size())];
        rest /= lines.size();
        s.t = moments[static_cast<size_t>(when[static_cast<size_t>(i)])];
        out.push_back(s);
    }
    return out;
}

std::vector<std::vector<WorldSwipe>> GridPlan::Spread(int cuts, uint64_t limit) const {
    std::vector<std::vector<WorldSwipe>> out;
    const uint64_t count = Count(cuts);
    // Also keeps Choice from dividing by zero when there are no lines.
    if (count == 0 || limit == 0 || lines.empty()) return out;
    const uint64_t taken = std::min(count, limit);
    for (uint64_t i = 0; i < taken; ++i) {
        // i * count / taken without overflow for the sizes met here (both well under 2^32 in practice)
        const long double at =
            static_cast<long double>(i) * static_cast<long double>(count) / static_cast<long double>(taken);
        // The step is at least 1, so no index comes twice. With 640 choices and a limit of 600, i
        // = 14 gives 14 and i = 15 gives 16, which skips 15. When all fit, each is taken in order.
        out.push_back(Choice(cuts, static_cast<uint64_t>(at)));
    }
    return out;
}

}  // namespace cutpath
