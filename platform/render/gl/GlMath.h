#pragma once
// Matrix helpers the drawing backend needs beyond Matrix4x4: exact world
// matrices down a transform chain, orthographic and look-at views, normal matrices.

#include <array>

#include "platform/render/Matrix4x4.h"
#include "platform/scene/Transform.h"

namespace engine::gl {

// The transform's own local matrix: T * R * S of its local pose.
Matrix4x4 LocalMatrix(const Transform& t);
// Local to world: the product of the local matrices from the root down to `t`
// (exact also for rotated non-uniform scale, unlike LossyScale()).
Matrix4x4 WorldMatrix(const Transform& t);
// GL orthographic projection of the box [l, r] x [b, t] x [-n, -f] in eye space.
Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
// GL view matrix of an eye at `eye` looking at `target`; `up` must not be parallel to the view.
Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

// Column-major 3x3 (as glUniformMatrix3fv takes it).
using Matrix3 = std::array<float, 9>;
// Inverse transpose of the upper 3x3 (normals under non-uniform scale). A singular
// matrix gives zeros.
Matrix3 NormalMatrix(const Matrix4x4& m);
// Determinant of the upper 3x3: negative for a mirroring transform, 0 for a flat one.
float Determinant3(const Matrix4x4& m);
// World bounds of local `box` under `m` (the box of its eight transformed corners).
Bounds TransformBounds(const Matrix4x4& m, const Bounds& box);

}  // namespace engine::gl
