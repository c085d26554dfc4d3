#pragma once
// UiRaycaster: which UI images lie under a screen point, in draw order.
//
// An image catches a hit when it is active and enabled, its raycastTarget is on, its
// object has a RectTransform whose rectangle contains the point (as seen on the
// screen, rotation included), its canvas is active and enabled, and no enabled
// CanvasGroup on it or above it has blocksRaycasts off. Opacity plays no part: a
// hidden panel lets hits through only because its group stops blocking raycasts.
//
// Draw order, bottom first: root canvases in CanvasSystem::DrawOrder(); within a
// canvas, depth first over the tree, a parent before its children and siblings in
// their order. What is drawn later lies on top, so children cover their parents and
// later siblings cover earlier ones.

#include <vector>

#include "platform/core/Vector3.h"

namespace engine {

class Image;
class Scene;

class UiRaycaster {
public:
    // Appends every image that catches a hit at `screenPoint` (pixels, origin
    // bottom-left) to `hits`, in draw order: the last one is the topmost. `hits` is not
    // cleared first; nothing is allocated beyond its growth.
    static void RaycastAll(Scene& scene, const Vector2& screenPoint, std::vector<Image*>& hits);
    // The topmost image under the point, or nullptr. `buffer` holds the candidates
    // (cleared first) and is reused across calls by the caller.
    static Image* RaycastTopmost(Scene& scene, const Vector2& screenPoint, std::vector<Image*>& buffer);
};

}  // namespace engine
