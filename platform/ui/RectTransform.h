#pragma once
// RectTransform: the rectangle of a UI element, laid out against its parent's rectangle.
//
// It sits beside the object's Transform, which stays the element's pose: the Transform's
// position is the pivot point of the rectangle, its rotation and scale turn and scale the
// rectangle about that point. Below a screen-space canvas (Canvas.h) a local position is
// in canvas units and a world position in screen pixels, origin bottom-left.
//
// The rectangle, in the element's local space (canvas units), is
//   size = parent size * (anchorMax - anchorMin) + sizeDelta
//   min  = -pivot * size
// so with both anchors on one point (the default) the size is sizeDelta, and anchors
// apart stretch the element with its parent. The parent rectangle is the parent's
// RectTransform, or the canvas's (the screen in canvas units) when the parent carries
// the root canvas; an element whose parent has neither has a parent of size 0 whose
// anchor points all sit at the parent's origin.
//
// Layout rule. The Transform is the truth for where the pivot is; anchoredPosition is
// the pivot's offset from the anchor reference point, the point of the parent rectangle
// at lerp(anchorMin, anchorMax, pivot), and reads the Transform. Laying an element out
// sets its local x, y from its anchoredPosition (z, rotation and scale stay). That
// happens only
//   - when it wakes, if a scene file gave it an anchoredPosition (the file's transform
//     position x, y is then replaced; without one the transform position is kept),
//   - in SetAnchoredPosition and the anchor setters (SetAnchorMin/Max, SetAnchors keep
//     the anchoredPosition, so the element moves with its new anchors),
//   - when its canvas takes a new screen size or scale factor: every element below it,
//     parents first, keeps the anchoredPosition it had just before.
// Everything else that moves the Transform (SetPosition by the cut line or the tutorial
// hand, move tweens) stays as it is until one of those. Size, sizeDelta and pivot never
// move the Transform: a new pivot shifts the rectangle around the fixed pivot point.
// A copy made by Instantiate keeps the original's Transform; one made from a file
// template that was never laid out gets the file's anchoredPosition when it wakes (also
// when Instantiate was given a position: set the position after the copy woke).

#include <array>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

// A scene file's anchoredPosition, applied when the element wakes (see the layout rule).
struct AnchoredPositionField {
    Vector2 value;         // canvas units
    bool pending = false;  // read from a file and not laid out yet
};

template <>
struct FieldTraits<AnchoredPositionField> {
    static constexpr const char* KIND = FieldTraits<Vector2>::KIND;
    static bool Read(AnchoredPositionField& f, const FieldReader& r) {
        f.pending = FieldTraits<Vector2>::Read(f.value, r);
        return f.pending;
    }
    static void Write(const AnchoredPositionField& f, FieldWriter& w) { FieldTraits<Vector2>::Write(f.value, w); }
    static void Copy(AnchoredPositionField& d, const AnchoredPositionField& s, const CloneMap&) { d = s; }
};

class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    // Normalised points of the parent rectangle (0, 0 lower-left; 1, 1 upper-right).
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(const Vector2& anchor) { SetAnchors(anchor, anchorMax_); }
    void SetAnchorMax(const Vector2& anchor) { SetAnchors(anchorMin_, anchor); }
    // Keeps the anchoredPosition: the element moves with its anchors.
    void SetAnchors(const Vector2& min, const Vector2& max);

    // Normalised point of the own rectangle that the Transform's position marks.
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot) { pivot_ = pivot; }

    // Canvas units added to the anchors' span (the size, with point anchors).
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& delta) { sizeDelta_ = delta; }
    // Width and height of the rectangle in canvas units (local units).
    Vector2 Size() const;
    // Sets sizeDelta so that Size() is `size` under the current anchors.
    void SetSize(const Vector2& size);

    // The pivot's offset from the anchor reference point, canvas units.
    Vector2 AnchoredPosition() const;
    // Lays the element out at `position` now.
    void SetAnchoredPosition(const Vector2& position);

    // The rectangle in the element's local space: min = -pivot * size.
    Rect LocalRect() const;
    // The rectangle's corners in world space (screen pixels below a screen-space canvas),
    // with every rotation and scale up the chain: lower-left, upper-left, upper-right,
    // lower-right, in the element's own frame.
    std::array<Vector3, 4> WorldCorners() const;
    // The axis-aligned rectangle in world x and y that holds the four world corners (on the
    // screen, for an element of a screen-space canvas: what it covers, turned or not).
    Rect WorldBounds() const;
    // Whether the screen point (pixels) lies on the rectangle as seen on the screen: the
    // world corners projected along z. Edges count; a rectangle of no area (zero size,
    // seen edge-on) contains nothing.
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    void Awake() override;
    void Fields(FieldVisitor& v) override;

private:
    friend class Canvas;
    // The parent rectangle in the parent's local space; false when there is none.
    bool ParentRect(Rect& out) const;
    // The point of the parent rectangle that anchoredPosition is measured from.
    Vector2 AnchorReference() const;
    // True when the object carries the root canvas, which places it instead.
    bool IsCanvasRoot() const;
    // Before a canvas relayout: remember the offset the Transform has now.
    void CaptureAnchoredPosition();
    // Local x, y := anchor reference + anchoredPosition.
    void ApplyLayout();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};       // canvas units
    AnchoredPositionField anchoredPosition_;  // what the next layout applies
};

}  // namespace engine
