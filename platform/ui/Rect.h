#pragma once
// Rect: an axis-aligned rectangle given by its lower-left corner and its size.

#include "platform/core/Vector3.h"

namespace engine {

struct Rect {
    Vector2 min;   // lower-left corner
    Vector2 size;  // width and height, never negative for a laid-out element

    Vector2 Max() const { return min + size; }
    // The point at normalised coordinates `t` (0, 0 lower-left; 1, 1 upper-right).
    Vector2 PointAt(const Vector2& t) const { return {min.x + size.x * t.x, min.y + size.y * t.y}; }
};

}  // namespace engine
