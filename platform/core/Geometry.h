#pragma once
// Plane, Ray and axis-aligned Bounds in world units.

#include <cmath>
#include <utility>

#include "platform/core/Vector3.h"

namespace engine {

// A point p lies on the plane when Dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal;         // unit normal, or zero for a degenerate plane
    float distance = 0.0f;  // signed offset along the normal

    constexpr Plane() = default;
    constexpr Plane(const Vector3& n, float d) : normal(n), distance(d) {}
    // Plane with the normalised `inNormal` through `point`.
    static Plane FromNormalAndPoint(const Vector3& inNormal, const Vector3& point) {
        const Vector3 n = inNormal.Normalized();
        return {n, -Vector3::Dot(n, point)};
    }
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    // True when the normal is usable for splitting: finite and not zero.
    bool IsValid() const { return normal.IsFinite() && std::isfinite(distance) && normal.SqrMagnitude() > 1e-10f; }
};

// A ray: origin and unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    constexpr Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box given by centre and half extents.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) { return Bounds{(mn + mx) * 0.5f, mx - mn}; }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void Encapsulate(const Vector3& p) { *this = FromMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(Vector3::Min(Min(), b.Min()), Vector3::Max(Max(), b.Max()));
    }
    bool Contains(const Vector3& p) const {
        const Vector3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& b) const {
        const Vector3 a0 = Min(), a1 = Max(), b0 = b.Min(), b1 = b.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

// The parameters [t0, t1] for which the line p + d t lies inside the rectangle lo .. hi
// (edges included); false when the line misses it. A line along an axis inside the
// rectangle's span on the other one has t0 = -inf and t1 = +inf on that axis.
inline bool LineInRect(const Vector2& p, const Vector2& d, const Vector2& lo, const Vector2& hi, float& t0, float& t1) {
    t0 = -INFINITY;
    t1 = INFINITY;
    const float ps[2] = {p.x, p.y}, ds[2] = {d.x, d.y}, los[2] = {lo.x, lo.y}, his[2] = {hi.x, hi.y};
    for (int a = 0; a < 2; ++a) {
        if (std::fabs(ds[a]) < 1e-9f) {
            if (ps[a] < los[a] || ps[a] > his[a]) return false;
            continue;
        }
        float ta = (los[a] - ps[a]) / ds[a], tb = (his[a] - ps[a]) / ds[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::fmax(t0, ta);
        t1 = std::fmin(t1, tb);
    }
    return t0 <= t1;
}

}  // namespace engine
