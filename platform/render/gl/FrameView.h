#pragma once
// FrameView: the camera's view of one frame, as every 3D pass reads it (the camera's
// draw offset included).

#include <array>

#include "platform/core/Geometry.h"
#include "platform/render/Frustum.h"
#include "platform/render/Matrix4x4.h"

namespace engine {
class Camera;
}

namespace engine::gl {

struct FrameView {
    Matrix4x4 view;  // world to eye
    Matrix4x4 projection;
    Matrix4x4 viewProjection;    // world to clip
    FrustumPlanes frustum;       // of viewProjection
    Vector3 position;            // of the camera, world
    Vector3 right, up, forward;  // the camera's axes, world
    float tanHalfFovY = 0.5f;    // tangent of half the vertical field of view
    float aspect = 1.0f;         // width / height
};

// The view of `camera` for the current engine::Screen.
FrameView MakeFrameView(const Camera& camera);

}  // namespace engine::gl
