#pragma once
// 4x4 float matrix for the camera and the drawing backend: column-major storage
// (as GL takes it), column vectors, so A * B applies B first.

#include <array>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

struct Matrix4x4 {
    std::array<float, 16> m{};  // m[column * 4 + row]

    float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

    static Matrix4x4 Identity();
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // GL perspective projection: eye space looks along -z; clip z in [-w, w] from near to far.
    // fovYDegrees is the full vertical angle; aspect is width / height; 0 < zNear < zFar.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Full transform with the division by w (projective); w == 0 gives non-finite results.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform (the last row taken as 0 0 0 1).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(const Vector3& v) const;
    bool operator==(const Matrix4x4& o) const { return m == o.m; }
};

}  // namespace engine
