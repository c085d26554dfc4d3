/*
 * Tests the collider's box against planes computed on each call, so moving the camera between
 * calls changes the answer.
 */
#include "game/ui/CameraHeightPoint.h"

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"

ENGINE_REGISTER_COMPONENT(CameraHeightPoint);

bool CameraHeightPoint::CheckVisible() const {
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Collider* collider = GetComponent<engine::Collider>();
    // Without a main camera or collider the probe counts as out of view.
    if (!camera || !collider) return false;
    const engine::FrustumPlanes planes = camera->CalculateFrustumPlanes();
    return engine::TestPlanesAABB(planes, collider->GetBounds());
}
