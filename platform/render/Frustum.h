#pragma once
// View frustum as six planes, and the box-in-frustum test.

#include <array>
#include <span>

#include "platform/core/Geometry.h"
#include "platform/render/Matrix4x4.h"

namespace engine {

// Index of each plane in FrustumPlanes.
enum class FrustumSide { Left, Right, Down, Up, Near, Far };

// Left, right, down, up, near, far: unit normals pointing into the frustum, so
// that Plane::GetDistanceToPoint is >= 0 for points inside (dot(n, p) + d).
using FrustumPlanes = std::array<Plane, 6>;

// The planes of the volume that `worldToClip` (projection * view, GL clip
// convention) maps into the clip cube.
FrustumPlanes FrustumPlanesFromMatrix(const Matrix4x4& worldToClip);

// False when the box lies entirely on the outer side of one of the planes, else
// true. Conservative: a box outside the frustum near one of its edges or
// corners may still pass. Takes any number of planes.
bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& box);

}  // namespace engine
