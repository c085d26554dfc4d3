#pragma once
// Unit quaternion rotation. Euler angles are in degrees and are applied about z,
// then x, then y (the same order the level files and the characters' facings use).

#include "platform/core/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Rotation of `degrees` about the unit `axis`.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation from Euler angles in degrees: about z first, then x, then y.
    static Quaternion Euler(const Vector3& degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    // The Euler angles of this rotation in degrees, each in [0, 360).
    Vector3 EulerAngles() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;  // rotates v
    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    Quaternion Inverse() const { return {-x, -y, -z, w}; }  // for unit quaternions
    Quaternion Normalized() const;

    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations (0 when they are the same rotation).
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation by the shortest way; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Same as Slerp without clamping t (for easings that overshoot).
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
};

}  // namespace engine
