#include "platform/ui/UiRaycaster.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// False when an enabled group on this object lets hits through (its subtree is skipped).
bool ObjectBlocks(const GameObject& go) {
    for (const auto& c : go.Components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (group && group->IsEnabled() && !group->BlocksRaycasts()) return false;
    }
    return true;
}

// The object's image when it catches a hit at the point, else nullptr.
Image* HitImage(const GameObject& go, const Vector2& point) {
    Image* image = go.GetComponent<Image>();
    if (!image || !image->IsEnabled() || !image->RaycastTarget()) return nullptr;
    const RectTransform* rect = go.GetComponent<RectTransform>();
    return rect && rect->ContainsScreenPoint(point) ? image : nullptr;
}

// Depth first in draw order; the subtree's groups above `go` were checked by the caller.
void Walk(GameObject& go, const Vector2& point, std::vector<Image*>& hits) {
    if (!go.ActiveSelf() || !ObjectBlocks(go)) return;
    if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->IsEnabled()) return;
    if (Image* image = HitImage(go, point)) hits.push_back(image);
    for (Transform* child : go.GetTransform()->Children()) Walk(*child->GetGameObject(), point, hits);
}

}  // namespace

void UiRaycaster::RaycastAll(Scene& scene, const Vector2& screenPoint, std::vector<Image*>& hits) {
    CanvasSystem* canvases = scene.FindExtension<CanvasSystem>();
    if (!canvases) return;  // no canvas ever woke
    for (Canvas* canvas : canvases->DrawOrder()) {
        GameObject* root = canvas->GetGameObject();
        if (!BlocksRaycasts(root)) continue;  // groups above the canvas
        Walk(*root, screenPoint, hits);
    }
}

Image* UiRaycaster::RaycastTopmost(Scene& scene, const Vector2& screenPoint, std::vector<Image*>& buffer) {
    buffer.clear();
    RaycastAll(scene, screenPoint, buffer);
    return buffer.empty() ? nullptr : buffer.back();
}

}  // namespace engine
