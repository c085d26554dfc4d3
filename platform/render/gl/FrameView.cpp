/*
 * Gathers a camera's matrices, frustum, world axes and eye position into one value, so passes
 * given it share the same view.
 */
#include "platform/render/gl/FrameView.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace engine::gl {

FrameView MakeFrameView(const Camera& camera) {
    FrameView v;
    v.view = camera.DrawnWorldToCameraMatrix();
    v.projection = camera.ProjectionMatrix();
    v.viewProjection = v.projection * v.view;
    v.frustum = FrustumPlanesFromMatrix(v.viewProjection);
    const Transform* t = camera.GetTransform();
    v.right = t->Right();
    v.up = t->Up();
    v.forward = t->Forward();
    // The offset runs along the camera's own axes: z = 2 moves the eye two units forward.
    const Vector3& o = camera.DrawOffset();
    v.position = t->Position() + v.right * o.x + v.up * o.y + v.forward * o.z;
    v.tanHalfFovY = std::tan(camera.fieldOfView * 0.5f * Mathf::DEG2RAD);
    v.aspect = camera.Aspect();
    return v;
}

}  // namespace engine::gl
