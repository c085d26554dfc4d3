/*
 * Derives a UI element's rectangle from its anchors, pivot and sizeDelta, and converts between the
 * Transform's local position and an offset from the anchors. Sizes aren't cached: Size asks
 * ParentRect, which asks the parent's LocalRect, and so on up to the root canvas or a parent
 * without a rectangle. Layout works as a pair: CaptureAnchoredPosition reads the offset under the
 * old conditions, then ApplyLayout writes the position under the new ones. An offset read from a
 * file stays pending, and outranks the Transform, until ApplyLayout has used it.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

Vector2 Multiply(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }

Vector2 Lerp(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {Mathf::Lerp(a.x, b.x, t.x), Mathf::Lerp(a.y, b.y, t.y)};
}

}  // namespace

bool RectTransform::IsCanvasRoot() const {
    const Canvas* canvas = GetGameObject()->GetComponent<Canvas>();
    return canvas && canvas->IsRoot();
}

bool RectTransform::ParentRect(Rect& out) const {
    const Transform* parent = GetTransform()->Parent();
    if (!parent) return false;
    const GameObject* go = parent->GetGameObject();
    // Tested before the RectTransform, so a root canvas carrying both answers with the screen's
    // rectangle. A nested canvas falls through to its RectTransform like an ordinary element.
    if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
        out = canvas->LocalRect();
        return true;
    }
    if (const RectTransform* rect = go->GetComponent<RectTransform>()) {
        out = rect->LocalRect();
        return true;
    }
    return false;
}

Vector2 RectTransform::AnchorReference() const {
    Rect parent;
    if (!ParentRect(parent)) return {};
    // The pivot picks the point between the anchors: in a parent spanning (-540, -960) to (540,
    // 960), anchors (0, 0) and (1, 0) with pivot x 0.5 give (0, -960).
    return parent.PointAt(Lerp(anchorMin_, anchorMax_, pivot_));
}

Vector2 RectTransform::Size() const {
    if (IsCanvasRoot()) return GetGameObject()->GetComponent<Canvas>()->LocalRect().size;
    Rect parent;
    const Vector2 parentSize = ParentRect(parent) ? parent.size : Vector2{};
    // With a parent 1080 wide, anchors at 0 and 1 and a sizeDelta of -40, the width is 1040.
    return Multiply(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

// Size grows one for one with sizeDelta, so adding the shortfall is enough: going from 1040 to
// 1000 turns a sizeDelta of -40 into -80.
void RectTransform::SetSize(const Vector2& size) { sizeDelta_ = sizeDelta_ + (size - Size()); }

Rect RectTransform::LocalRect() const {
    if (IsCanvasRoot()) return GetGameObject()->GetComponent<Canvas>()->LocalRect();
    const Vector2 size = Size();
    return Rect{Multiply(pivot_, size) * -1.0f, size};
}

Vector2 RectTransform::AnchoredPosition() const {
    if (anchoredPosition_.pending) return anchoredPosition_.value;
    const Vector3 local = GetTransform()->LocalPosition();
    return Vector2(local) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    anchoredPosition_.value = position;
    ApplyLayout();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    // Must come before the anchors change; captured afterwards, the offset would be measured from
    // the new anchors and the element would stay where it is.
    CaptureAnchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}

void RectTransform::CaptureAnchoredPosition() {
    if (!anchoredPosition_.pending) anchoredPosition_.value = AnchoredPosition();
}

void RectTransform::ApplyLayout() {
    assert(GetGameObject() && "laying out a RectTransform that is on no object");
    // Cleared here so that a later Awake doesn't lay the element out a second time.
    anchoredPosition_.pending = false;
    if (IsCanvasRoot()) return;  // the canvas places its own object
    Transform* t = GetTransform();
    const Vector3 local = t->LocalPosition();
    const Vector2 place = AnchorReference() + anchoredPosition_.value;
    const Vector3 wanted{place.x, place.y, local.z};
    // Skips the write when the element is already in place, leaving the Transform untouched.
    if (wanted != local) t->SetLocalPosition(wanted);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect r = LocalRect();
    const Vector2 lo = r.min, hi = r.Max();
    const Transform* t = GetTransform();
    return {t->TransformPoint({lo.x, lo.y, 0.0f}), t->TransformPoint({lo.x, hi.y, 0.0f}),
            t->TransformPoint({hi.x, hi.y, 0.0f}), t->TransformPoint({hi.x, lo.y, 0.0f})};
}

Rect RectTransform::WorldBounds() const {
    const std::array<Vector3, 4> c = WorldCorners();
    Vector2 lo(c[0]), hi(c[0]);
    for (const Vector3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi - lo};
}

// Under any chain of rotations and scales the projected rectangle is a parallelogram:
// solve screenPoint = lowerLeft + a * (lower edge) + b * (left edge) for a and b.
bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    const std::array<Vector3, 4> c = WorldCorners();
    const Vector2 origin(c[0]);
    const Vector2 u = Vector2(c[3]) - origin;
    const Vector2 v = Vector2(c[1]) - origin;
    const Vector2 d = screenPoint - origin;
    const float det = u.x * v.y - u.y * v.x;
    const float scale = u.x * u.x + u.y * u.y + v.x * v.x + v.y * v.y;
    // The limit is relative to the squared edge lengths, so it works alike for tiny and huge
    // elements. Written as a negated comparison, it also rejects NaN.
    if (!(std::fabs(det) > 1e-6f * scale)) return false;  // no area on the screen
    // Dividing by the signed determinant keeps this right for mirrored elements. For edges (100,
    // 0) and (0, 50), an offset of (25, 40) gives a = 0.25 and b = 0.8, which is inside.
    const float a = (d.x * v.y - d.y * v.x) / det;
    const float b = (u.x * d.y - u.y * d.x) / det;
    return a >= 0.0f && a <= 1.0f && b >= 0.0f && b <= 1.0f;
}

void RectTransform::Awake() {
    // If the canvas has already laid this element out, pending is clear and nothing is left to do.
    if (anchoredPosition_.pending) ApplyLayout();
}

void RectTransform::Fields(FieldVisitor& v) {
    // Dumps and copies see where the element is now, not where it was last laid out.
    if (GetGameObject()) CaptureAnchoredPosition();
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    // A successful read marks the value as pending, to be applied by the next layout.
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    v("pivot", pivot_);
}

}  // namespace engine
