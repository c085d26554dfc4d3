#pragma once
// Camera: a perspective view from its transform, looking along the transform's
// forward (+z when unrotated), x to the right and y up on the screen.
//
// Screen points are in pixels of engine::Screen, origin at the bottom-left; the
// aspect is Screen width / height, read on every call, so a resize needs no
// notice. The transform's scale is ignored. Matrices follow the GL convention
// (eye space looks along -z, clip z in [-w, w]) so the drawing backend uses them as
// they are.

#include "platform/core/Geometry.h"
#include "platform/render/Frustum.h"
#include "platform/render/Matrix4x4.h"
#include "platform/scene/Component.h"

namespace engine {

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    // The camera of the active scene: the first (depth first over the roots) active and
    // enabled camera with isMain set, else the first active and enabled camera;
    // nullptr when there is none or no active scene. Valid for the current call only.
    static Camera* Main();

    float fieldOfView = 60.0f;     // full vertical angle in degrees, 0 < fov < 180
    float nearClipPlane = 0.3f;    // units in front of the camera; > 0
    float farClipPlane = 1000.0f;  // units in front of the camera; > nearClipPlane
    bool isMain = false;           // preferred by Main()

    void Awake() override;
    void OnDestroy() override;

    // Screen width / height (1 when the screen has no height).
    float Aspect() const;
    // World to eye space (GL: the camera looks along -z there).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    // Projection * view: world to clip space.
    Matrix4x4 WorldToClipMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // Ray from the near plane through the screen point (x, y in pixels; z ignored).
    Ray ScreenPointToRay(const Vector3& pixels) const;
    // x, y: pixels of the world point's image; z: its distance in front of the
    // camera along forward (negative behind it, where x and y are mirrored; at 0
    // they are not finite).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Left, right, down, up, near, far planes of the view volume, normals inwards.
    FrustumPlanes CalculateFrustumPlanes() const { return FrustumPlanesFromMatrix(WorldToClipMatrix()); }

    // A shift of the picture only (a screen shake): the renderer draws as if the camera stood
    // `offset` further along its own right, up and forward axes. Rays, screen points and
    // frustum tests ignore it, so aiming and framing stay where the camera is. Run-time only.
    const Vector3& DrawOffset() const { return drawOffset_; }
    void SetDrawOffset(const Vector3& offset) { drawOffset_ = offset; }
    // WorldToCameraMatrix() with the draw offset applied.
    Matrix4x4 DrawnWorldToCameraMatrix() const;

    void Fields(FieldVisitor& v) override;

private:
    Vector3 drawOffset_;
};

}  // namespace engine
