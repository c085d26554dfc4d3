#include "platform/mesh/PositionWelder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr uint32_t NONE = UINT32_MAX;

// Grid coordinate of `v` (already divided by the cell size), clamped so that far or broken values
// cannot overflow the cast; such points only land in a crowded border cell.
int32_t CellCoordinate(float v) {
    const double c = std::floor(static_cast<double>(v));
    return static_cast<int32_t>(std::clamp(c, -1.0e9, 1.0e9));
}

}  // namespace

void PositionWelder::Reset(float epsilon) {
    assert(epsilon > 0.0f);
    epsilon_ = epsilon;
    inverseCell_ = 0.5f / epsilon;
    points_.clear();
    nextInCell_.clear();
    cells_.Clear();
}

uint32_t PositionWelder::Add(const Vector3& p) {
    // A point within epsilon of p lies, on each axis, in p's cell or in the neighbour on the side of the
    // cell that p is nearer to (cells are two epsilons wide), so 2 x 2 x 2 cells cover every candidate.
    const Vector3 g = p * inverseCell_;
    const Cell home{CellCoordinate(g.x), CellCoordinate(g.y), CellCoordinate(g.z)};
    const auto neighbour = [](float v, int32_t cell) {
        return v - static_cast<float>(cell) < 0.5f ? cell - 1 : cell + 1;
    };
    const Cell other{neighbour(g.x, home.x), neighbour(g.y, home.y), neighbour(g.z, home.z)};
    const uint32_t found = FindNear(p, home, other);
    if (found != NONE) return found;

    const uint32_t id = Count();
    points_.push_back(p);
    if (uint32_t* head = cells_.Find(home)) {
        nextInCell_.push_back(*head);
        *head = id;
    } else {
        nextInCell_.push_back(NONE);
        cells_.Insert(home, id);
    }
    return id;
}

uint32_t PositionWelder::FindNear(const Vector3& p, const Cell& home, const Cell& other) const {
    const float limit = epsilon_ * epsilon_;
    // The home cell first (corner 0): a repeated point, the usual case, is found with one lookup.
    for (int corner = 0; corner < 8; ++corner) {
        const Cell c{(corner & 1) ? other.x : home.x, (corner & 2) ? other.y : home.y, (corner & 4) ? other.z : home.z};
        const uint32_t* head = cells_.Find(c);
        for (uint32_t id = head ? *head : NONE; id != NONE; id = nextInCell_[id]) {
            if ((points_[id] - p).SqrMagnitude() <= limit) return id;
        }
    }
    return NONE;
}

}  // namespace engine
