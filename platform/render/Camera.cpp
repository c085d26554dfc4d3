#include "platform/render/Camera.h"

#include <cmath>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Screen.h"
#include "platform/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

void Camera::Fields(FieldVisitor& v) {
    v("fieldOfView", fieldOfView, Between(0, 180));  // degrees, vertical
    v("nearClipPlane", nearClipPlane, Positive());
    v("farClipPlane", farClipPlane, GreaterThanField("nearClipPlane", nearClipPlane));
    v("isMain", isMain);
}

namespace {
// Cameras that have woken and not been destroyed, in any scene.
std::vector<Camera*>& Awake() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::Awake() { engine::Awake().push_back(this); }

void Camera::OnDestroy() { std::erase(engine::Awake(), this); }

Camera* Camera::Main() {
    const Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    // The usual case, one camera awake: no order to respect, so no walk over the scene (the game asks
    // for the camera every frame).
    if (const std::vector<Camera*>& awake = engine::Awake(); awake.size() == 1) {
        Camera* only = awake[0];
        return only->GetScene() == scene && only->IsActiveAndEnabled() ? only : nullptr;
    }
    Camera* first = nullptr;
    for (Camera* c : scene->FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->isMain) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::Aspect() const {
    return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    const Quaternion inverse = t->Rotation().Inverse();
    Matrix4x4 view = Matrix4x4::TRS(inverse * -t->Position(), inverse, Vector3::One());
    for (int c = 0; c < 4; ++c) view.At(2, c) = -view.At(2, c);  // forward becomes -z
    return view;
}

Matrix4x4 Camera::DrawnWorldToCameraMatrix() const {
    Matrix4x4 view = WorldToCameraMatrix();
    // Eye space: x right, y up, forward is -z.
    view.At(0, 3) -= drawOffset_.x;
    view.At(1, 3) -= drawOffset_.y;
    view.At(2, 3) += drawOffset_.z;
    return view;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const Vector3& pixels) const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::DEG2RAD);
    const float ndcX = 2.0f * pixels.x / static_cast<float>(Screen::Width()) - 1.0f;
    const float ndcY = 2.0f * pixels.y / static_cast<float>(Screen::Height()) - 1.0f;
    const Transform* t = GetTransform();
    // Direction in camera space scaled so that its forward component is 1.
    const Vector3 through = t->Rotation() * Vector3{ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f};
    return Ray(t->Position() + through * nearClipPlane, through);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 eye = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector3 ndc = ProjectionMatrix().MultiplyPoint(eye);
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), -eye.z};
}

}  // namespace engine
