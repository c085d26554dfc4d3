/*
 * Builds projection, view and normal matrices for column vectors, with translation in column 3.
 * Local, world and bounds calls forward to the engine namespace, so both give the same results.
 */
#include "platform/render/gl/GlMath.h"

#include <cmath>

#include "platform/render/DrawnBounds.h"

namespace engine::gl {

Matrix4x4 LocalMatrix(const Transform& t) { return engine::LocalMatrix(t); }

Matrix4x4 WorldMatrix(const Transform& t) { return engine::WorldMatrix(t); }

Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r.At(0, 0) = 2.0f / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    r.At(2, 2) = -2.0f / (zFar - zNear);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r.At(3, 3) = 1.0f;
    return r;
}

Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    const Vector3 f = (target - eye).Normalized();
    const Vector3 s = Vector3::Cross(f, up).Normalized();
    const Vector3 u = Vector3::Cross(s, f);
    Matrix4x4 r = Matrix4x4::Identity();
    for (int c = 0; c < 3; ++c) {
        r.At(0, c) = s[c];
        r.At(1, c) = u[c];
        // The eye looks down negative z, so a point 5 units ahead gets z = -5.
        r.At(2, c) = -f[c];
    }
    r.At(0, 3) = -Vector3::Dot(s, eye);
    r.At(1, 3) = -Vector3::Dot(u, eye);
    r.At(2, 3) = Vector3::Dot(f, eye);
    return r;
}

float Determinant3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

Matrix3 NormalMatrix(const Matrix4x4& m) {
    const float det = Determinant3(m);
    Matrix3 r{};
    // The limit is absolute: a uniform scale of 0.00005 has determinant 1.25e-13 and also gives
    // zeros.
    if (std::fabs(det) < 1e-12f) return r;
    const float inv = 1.0f / det;
    // The inverse transpose is the cofactor matrix over the determinant.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Wrapping the indices builds in the cofactor's sign: row 0, column 1 takes columns 2
            // and 0, in that order.
            const int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (col + 1) % 3, c1 = (col + 2) % 3;
            const float cofactor = m.At(r0, c0) * m.At(r1, c1) - m.At(r0, c1) * m.At(r1, c0);
            r[static_cast<size_t>(col * 3 + row)] = cofactor * inv;
        }
    }
    return r;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& box) { return engine::TransformBounds(m, box); }

}  // namespace engine::gl
