/*
 * Builds transform and projection matrices and applies them to points and directions. A new matrix
 * is all zeros, so the builders write only the entries that differ. The three multiply methods are
 * layered: MultiplyVector applies the upper 3x3, MultiplyPoint3x4 adds the translation column, and
 * MultiplyPoint divides that by w.
 */
#include "platform/render/Matrix4x4.h"

#include <cassert>
#include <cmath>

#include "platform/core/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::Identity() {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) r.At(i, i) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r;
    // Each column is where a unit axis lands: with no rotation and scale (2, 1, 1), column 0 is
    // (2, 0, 0).
    const Vector3 axes[3] = {rotation * Vector3::Right() * scale.x, rotation * Vector3::Up() * scale.y,
                             rotation * Vector3::Forward() * scale.z};
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.At(row, c) = axes[c][row];
    for (int row = 0; row < 3; ++row) r.At(row, 3) = position[row];
    r.At(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    assert(zNear > 0.0f && zFar > zNear && aspect > 0.0f && fovYDegrees > 0.0f && fovYDegrees < 180.0f);
    const float f = 1.0f / std::tan(fovYDegrees * 0.5f * Mathf::DEG2RAD);
    Matrix4x4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // For near 1 and far 3 these two entries are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3
    // gives 3 / 3 = 1.
    r.At(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.At(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, the distance ahead of the eye.
    r.At(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    return MultiplyPoint3x4(p) / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    Vector3 r = MultiplyVector(p);
    for (int row = 0; row < 3; ++row) r[row] += At(row, 3);
    return r;
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    Vector3 r;
    for (int row = 0; row < 3; ++row) r[row] = At(row, 0) * v.x + At(row, 1) * v.y + At(row, 2) * v.z;
    return r;
}

}  // namespace engine
