/*
 * Computes how many screen pixels one canvas unit covers, places the canvas object to match, and
 * re-lays the RectTransforms under it when the result changes. Refresh is the single entry: Awake
 * and the setters of already laid-out canvases go through it, and it passes only root canvases on
 * to Relayout. Relayout stores the screen size and scale it used, and ScaleFactor and LocalRect
 * answer from that stored pair, so elements measure themselves against the layout in force even
 * after the screen has changed. Before the first layout both fall back to the current screen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// Calls f on every RectTransform of t's subtree (inactive objects too), parents first.
template <class F>
void ForEachRect(Transform* t, const F& f) {
    if (auto* r = t->GetGameObject()->GetComponent<RectTransform>()) f(*r);
    for (Transform* child : t->Children()) ForEachRect(child, f);
}

}  // namespace

Vector2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

void Canvas::SetReferenceResolution(const Vector2& pixels) {
    assert(pixels.x > 0.0f && pixels.y > 0.0f && "a canvas's reference resolution must be positive");
    referenceResolution_ = pixels;
    // Before the first layout the value is only stored; Awake's Refresh picks it up.
    if (laidOut_) Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = Mathf::Clamp01(match);
    if (laidOut_) Refresh();
}

void Canvas::SetMatchMode(ScreenMatchMode mode) {
    matchMode_ = mode;
    if (laidOut_) Refresh();
}

void Canvas::SetReferenceFollowsOrientation(bool on) {
    referenceFollowsOrientation_ = on;
    if (laidOut_) Refresh();
}

float Canvas::ScaleFactorFor(const Vector2& screenPixels) const {
    Vector2 ref = referenceResolution_;
    // Equal sides have no orientation, so a square screen or reference is never swapped. With a
    // 1080x1920 reference, a 1920x1080 screen swaps it to 1920x1080 and both ratios become 1.
    if (referenceFollowsOrientation_ && (screenPixels.x > screenPixels.y) != (ref.x > ref.y) &&
        screenPixels.x != screenPixels.y && ref.x != ref.y) {
        ref = Vector2(ref.y, ref.x);
    }
    // LocalRect divides by this result and the blend below takes logarithms, so an empty side must
    // not get through as 0 or infinity.
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f || ref.x <= 0.0f || ref.y <= 0.0f) return 1.0f;
    const float byWidth = screenPixels.x / ref.x, byHeight = screenPixels.y / ref.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending logarithms makes doubling and halving cancel out: ratios 1.78 and 0.5625 at match
    // 0.5 give 1, where a plain average gives about 1.17. The clamp is repeated because Fields
    // exposes the member directly, past the setter.
    return std::exp2(Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), Mathf::Clamp01(matchWidthOrHeight_)));
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    return root->laidOut_ ? root->laidOutScale_ : root->ScaleFactorFor(ScreenSize());
}

Rect Canvas::LocalRect() const {
    const Canvas* root = RootCanvas();
    // Screen and scale must come from the same layout, or the size would fit neither. A 540x960
    // screen at scale 0.5 gives 1080x1920 units with its lower-left corner at (-540, -960).
    const Vector2 screen = root->laidOut_ ? root->laidOutScreen_ : ScreenSize();
    const float scale = ScaleFactor();
    const Vector2 size{screen.x / scale, screen.y / scale};
    return Rect{size * -0.5f, size};
}

bool Canvas::IsRoot() const {
    for (const Transform* p = GetTransform()->Parent(); p; p = p->Parent()) {
        if (p->GetGameObject()->GetComponent<Canvas>()) return false;
    }
    return true;
}

const Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const Transform* p = GetTransform()->Parent(); p; p = p->Parent()) {
        // No early exit: the last canvas found on the way up is the outermost.
        if (const Canvas* c = p->GetGameObject()->GetComponent<Canvas>()) root = c;
    }
    return root;
}

void Canvas::Refresh() {
    if (IsRoot()) Relayout();
}

// Capture every element's anchoredPosition against the old layout before anything
// moves, then place the canvas and re-place the elements against the new one.
void Canvas::Relayout() {
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactorFor(screen);
    // The screen is compared as well as the scale: going from 1080x1920 to 1080x2400 at match 0
    // leaves the scale at 1, yet the canvas grows 480 units taller and anchored elements must
    // move.
    const bool changed = !laidOut_ || !(screen == laidOutScreen_) || scale != laidOutScale_;
    if (changed) ForEachRect(GetTransform(), [](RectTransform& r) { r.CaptureAnchoredPosition(); });
    // From here on LocalRect reports the new layout, so offsets captured any later would be
    // measured against the wrong parent rectangle.
    laidOut_ = true;
    laidOutScreen_ = screen;
    laidOutScale_ = scale;
    // Runs even when nothing changed, which puts back a canvas object that something else has
    // moved.
    PlaceObject();
    if (changed) ForEachRect(GetTransform(), [](RectTransform& r) { r.ApplyLayout(); });
}

// Screen centre, unrotated, uniform scale: written only when it differs, so that an
// unchanged canvas does not bump its tree's transform versions every frame.
void Canvas::PlaceObject() {
    Transform* t = GetTransform();
    const Transform* parent = t->Parent();
    const Vector3 world = t->Position();
    const Vector3 centre{laidOutScreen_.x * 0.5f, laidOutScreen_.y * 0.5f, world.z};
    if (world != centre) t->SetPosition(centre);
    // Cancels the parent's rotation so that the canvas ends up unrotated in the world.
    const Quaternion rotation = parent ? parent->Rotation().Inverse() : Quaternion::Identity();
    if (!(t->LocalRotation() == rotation)) t->SetLocalRotation(rotation);
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // Divides out the parent's scale: factor 0.5 under a parent scaled by 2 needs a local scale of
    // 0.25. An axis the parent flattens to 0 can't be compensated, so it takes the factor itself.
    auto over = [&](float p) { return p != 0.0f ? laidOutScale_ / p : laidOutScale_; };
    const Vector3 scale{over(parentScale.x), over(parentScale.y), over(parentScale.z)};
    if (t->LocalScale() != scale) t->SetLocalScale(scale);
}

void Canvas::Awake() {
    // Nested canvases register too; whether a canvas is a root is tested at each Refresh.
    GetScene()->Extension<CanvasSystem>().Add(*this);
    Refresh();
}

void Canvas::OnDestroy() {
    if (Scene* scene = GetScene()) {
        if (auto* system = scene->FindExtension<CanvasSystem>()) system->Remove(*this);
    }
}

void Canvas::Fields(FieldVisitor& v) {
    v("referenceResolution", referenceResolution_, Positive());
    v("matchWidthOrHeight", matchWidthOrHeight_);
    v("screenMatchMode", matchMode_);
    v("sortingOrder", sortingOrder_);
    v("referenceFollowsOrientation", referenceFollowsOrientation_);
}

Canvas* CanvasOf(const Component* component) {
    if (!component || !component->GetGameObject()) return nullptr;
    Canvas* nearest = nullptr;
    for (const Transform* t = component->GetTransform(); t; t = t->Parent()) {
        const GameObject* go = t->GetGameObject();
        // The walk goes on past the nearest canvas because a pending destruction anywhere further
        // up also makes the answer null.
        if (go->IsDestroyPending()) return nullptr;
        if (!nearest) nearest = go->GetComponent<Canvas>();
    }
    return nearest;
}

}  // namespace engine
