#pragma once
// Corners of convex hulls for the colliders of high-poly meshes: found without handing every vertex to
// the hull computation, and carried through cuts (a convex block's piece is its hull cut by the plane).
//
// Points and corners are in whatever frame the caller uses (a mesh's local units); corners are always
// points of the input (bit for bit) or, for a cut, points on the plane between two input corners.

#include <span>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Vector3.h"

namespace engine {

// Writes the corners of the convex hull of `points` into `corners` (cleared first) and returns the
// hull's volume (units cubed). A flat or degenerate set has volume 0 and comes back whole, as given.
//
// Many points are thinned first, in time linear in their number: a point inside a polytope spanned by
// points of the set (extreme points along fixed directions, then the farthest points beyond its faces)
// cannot be a corner, nor can one on that polytope's surface, within a millionth of the set's extent;
// only the rest go to the hull computation. A subdivided box comes down to its eight corners.
float ComputeHullCorners(std::span<const Vector3> points, std::vector<Vector3>& corners);

// Writes the corners of (convex hull of `corners`) ∩ {p : s (Dot(plane.normal, p) + plane.distance) >= 0},
// with s = +1 when `positive` else -1, into `out` (cleared first; distinct from `corners`) and returns its
// volume: the corners on that side plus the points where segments between corners on opposite sides cross
// the plane. For a convex solid, that is exactly the hull of its piece on that side.
float ClipHullCorners(std::span<const Vector3> corners, const Plane& plane, bool positive, std::vector<Vector3>& out);

}  // namespace engine
