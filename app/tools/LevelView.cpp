#include "app/tools/LevelView.h"

#include <cmath>

#include "game/cutting/SlicedObject.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace cutpath {

namespace {

constexpr float MIN_BLOCK_SIZE = 1e-3f;  // units: a box this thin is a piece not yet in the world

// The point of the plane z = 0 under a screen pixel.
bool PlanePoint(const engine::Camera& camera, float px, float py, engine::Vector2& out) {
    const engine::Ray ray = camera.ScreenPointToRay(engine::Vector3(px, py, 0.0f));
    if (std::fabs(ray.direction.z) < 1e-6f) return false;
    const float t = -ray.origin.z / ray.direction.z;
    if (!(t > 0.0f)) return false;
    out = engine::Vector2(ray.origin.x + ray.direction.x * t, ray.origin.y + ray.direction.y * t);
    return true;
}

// The largest upright rectangle of the plane z = 0 that the whole screen shows: a camera
// that looks down a little sees the plane as a trapezoid, narrower at the top.
bool ScreenRect(WorldRect& rect) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    engine::Vector2 lowLeft, lowRight, highLeft, highRight;
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    if (!PlanePoint(*camera, 0.0f, 0.0f, lowLeft) || !PlanePoint(*camera, w, 0.0f, lowRight) ||
        !PlanePoint(*camera, 0.0f, h, highLeft) || !PlanePoint(*camera, w, h, highRight))
        return false;
    rect.min = engine::Vector2(std::fmax(lowLeft.x, highLeft.x), std::fmax(lowLeft.y, lowRight.y));
    rect.max = engine::Vector2(std::fmin(lowRight.x, highRight.x), std::fmin(highLeft.y, highRight.y));
    return rect.min.x < rect.max.x && rect.min.y < rect.max.y;
}

}  // namespace

bool LookAtLevel(const engine::Scene& scene, LevelView& view) {
    const LevelManager* manager = scene.FindObjectOfType<LevelManager>();
    const Level* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level || !ScreenRect(view.screen)) return false;
    view.budget = level->AvailableNumberOfCuts();
    view.blocks.clear();
    for (const SlicedObject* block : level->GetGameObject()->GetComponentsInChildren<SlicedObject>()) {
        const engine::Collider* collider = block->GetGameObject()->GetComponent<engine::Collider>();
        if (!collider) continue;
        const engine::Bounds b = collider->GetBounds();
        const engine::Vector3 lo = b.center - b.extents, hi = b.center + b.extents;
        if (hi.x - lo.x < MIN_BLOCK_SIZE || hi.y - lo.y < MIN_BLOCK_SIZE) continue;
        view.blocks.push_back(WorldRect{engine::Vector2(lo.x, lo.y), engine::Vector2(hi.x, hi.y)});
    }
    return true;
}

}  // namespace cutpath
