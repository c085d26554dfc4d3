#include "platform/render/Frustum.h"

namespace engine {

namespace {
// Plane a*x + b*y + c*z + d >= 0 from row r3 + sign * rI of the matrix, made unit.
Plane RowPlane(const Matrix4x4& m, int row, float sign) {
    const Vector3 n{m.At(3, 0) + sign * m.At(row, 0), m.At(3, 1) + sign * m.At(row, 1),
                    m.At(3, 2) + sign * m.At(row, 2)};
    const float d = m.At(3, 3) + sign * m.At(row, 3);
    const float len = n.Magnitude();
    return len > 0.0f ? Plane(n / len, d / len) : Plane(n, d);
}
}  // namespace

FrustumPlanes FrustumPlanesFromMatrix(const Matrix4x4& worldToClip) {
    // Clip space holds -w <= x, y, z <= w; each side gives one row sum (Gribb & Hartmann).
    return {RowPlane(worldToClip, 0, 1.0f),  RowPlane(worldToClip, 0, -1.0f), RowPlane(worldToClip, 1, 1.0f),
            RowPlane(worldToClip, 1, -1.0f), RowPlane(worldToClip, 2, 1.0f),  RowPlane(worldToClip, 2, -1.0f)};
}

bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& box) {
    for (const Plane& p : planes) {
        // The corner furthest along the normal: if even it is outside, the whole box is.
        const Vector3 positive{box.center.x + (p.normal.x >= 0.0f ? box.extents.x : -box.extents.x),
                               box.center.y + (p.normal.y >= 0.0f ? box.extents.y : -box.extents.y),
                               box.center.z + (p.normal.z >= 0.0f ? box.extents.z : -box.extents.z)};
        if (p.GetDistanceToPoint(positive) < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
