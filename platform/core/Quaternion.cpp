/*
 * Builds rotations from an angle and axis or from Euler angles, turns them back into Euler angles,
 * and composes, compares and blends them. Euler and EulerAngles are a pair: both assume the
 * product y * x * z, so a change of order in one must be made in the other. Public angles are in
 * degrees and are converted to radians around the trigonometric calls. Rotating a vector relies on
 * unit length.
 */
#include "platform/core/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float DEG2RAD = 3.14159265358979323846f / 180.0f;
constexpr float RAD2DEG = 180.0f / 3.14159265358979323846f;

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float a) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 below.
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which has to become 0 to stay
    // inside the half-open range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    // A quaternion stores half the turn: 90 degrees about y gives about (0, 0.707, 0, 0.707).
    const float h = degrees * DEG2RAD * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(const Vector3& d) {
    const Quaternion qx = AngleAxis(d.x, Vector3::Right());
    const Quaternion qy = AngleAxis(d.y, Vector3::Up());
    const Quaternion qz = AngleAxis(d.z, Vector3::Forward());
    return qy * qx * qz;  // z applied first, then x, then y
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz, so R[1][2] = -sin(x).
    const Quaternion q = Normalized();
    const float sinX = -2.0f * (q.y * q.z - q.w * q.x);
    float ex, ey, ez;
    // This branch also keeps asin below within its domain, since rounding can push sinX slightly
    // past 1.
    if (std::fabs(sinX) >= 0.9999995f) {
        // Gimbal lock: put the whole remaining turn into y.
        ex = std::copysign(90.0f, sinX);
        // With x at 90, y and z turn about the same axis and just y - z can be recovered:
        // Euler(90, 50, 20) comes back as about (90, 30, 0).
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * RAD2DEG;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * RAD2DEG;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * RAD2DEG;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * RAD2DEG;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

// Hamilton product, in which the right operand acts first; swapping the operands generally gives
// another rotation.
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Same result as q * v * inverse(q) for a unit q, with two cross products. Turning (0, 0, 1) by 90
// degrees about y gives (0, 0, 1) + (1, 0, 0) + (0, 0, -1) = (1, 0, 0).
Vector3 Quaternion::operator*(const Vector3& v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A near-zero quaternion has no direction to keep, and dividing by its length would blow up.
    if (m <= 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from taking
    // acos out of its domain.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.9999999f ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {  // shortest way: go to the antipode
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa, wb;
    // Nearly equal rotations have sin(theta) close to 0, so dividing by it would be unstable;
    // linear weights are close enough here.
    if (cosTheta > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(cosTheta);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    // Linear weights shorten the result slightly, so the length is restored in both cases.
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

}  // namespace engine
