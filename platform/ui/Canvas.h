#pragma once
// Canvas: the root of a screen-space UI tree, scaled with the screen from a reference resolution.
//
// The canvas owns the pose of its object: it puts it at the centre of the screen,
// unrotated, with a uniform scale equal to the scale factor (screen pixels per canvas
// unit), whatever the object's parent is. So below a canvas a local position is in
// canvas units and a world position in screen pixels (origin bottom-left), and the
// canvas's own rectangle is the whole screen in canvas units, pivot at its centre.
//
// Scale factor (as "scale with screen size" in mainstream engines), by screen match mode:
//   MatchWidthOrHeight (the default):
//     2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), matchWidthOrHeight)
//     so 0 keeps the reference width across the screen, 1 the reference height, and values
//     between blend the two in log space;
//   Expand: min(screen.x / reference.x, screen.y / reference.y): the whole reference
//     rectangle fits on the screen, whatever its shape (a portrait layout in a landscape
//     window keeps its size against the height and leaves the sides free);
//   Shrink: max of the two: the reference rectangle covers the screen.
// With referenceFollowsOrientation (scene field, default off) the reference rectangle turns
// with the screen: on a screen wider than tall its sides are taken swapped, so a layout made
// for a portrait phone keeps its size in canvas units against the screen's long side too (a
// phone turned sideways keeps buttons of the same physical size instead of shrinking them
// to fit the short side).
//
// Following the screen: the canvas lays its tree out when it wakes, at every frame's
// input step when engine::Screen has changed (CanvasSystem), and on Refresh(). Between
// those the tree keeps the layout it has; ScaleFactor() always matches that layout.
//
// A Canvas below another Canvas is only a marker for CanvasOf(): its object is an
// ordinary element of the outer tree (laid out by its RectTransform, drawn in the outer
// tree's order) and its scale factor is the outer canvas's.

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

// How a canvas's scale factor follows the screen (scene field "screenMatchMode", an integer).
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr const char* NAMES[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
};

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    static constexpr Vector2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};  // portrait phone, pixels

    Vector2 ReferenceResolution() const { return referenceResolution_; }
    // Both sides must be positive. Lays the tree out again at once.
    void SetReferenceResolution(const Vector2& pixels);
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    // Clamped to 0..1. Lays the tree out again at once.
    void SetMatchWidthOrHeight(float match);
    ScreenMatchMode MatchMode() const { return matchMode_; }
    // Lays the tree out again at once.
    void SetMatchMode(ScreenMatchMode mode);
    bool ReferenceFollowsOrientation() const { return referenceFollowsOrientation_; }
    // Lays the tree out again at once.
    void SetReferenceFollowsOrientation(bool on);
    // Root canvases are drawn (and hit) in increasing order; equal orders by creation.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit for the current layout (the outermost canvas's).
    float ScaleFactor() const;
    // The scale factor this canvas's settings give for a screen of `screenPixels`;
    // 1 when the screen or the reference resolution has a side of 0 or less.
    float ScaleFactorFor(const Vector2& screenPixels) const;
    // The outermost canvas's rectangle in its own local space: the screen in canvas
    // units, centred on the origin.
    Rect LocalRect() const;

    // True when no ancestor object carries a Canvas.
    bool IsRoot() const;
    // The outermost canvas above (or this one).
    const Canvas* RootCanvas() const;

    // Follows engine::Screen now: places this canvas's object and, when the screen size
    // or the scale factor changed, lays out every RectTransform below it, parents first,
    // each keeping its anchoredPosition. Does nothing on a nested canvas.
    void Refresh();

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

private:
    void Relayout();
    void PlaceObject();

    Vector2 referenceResolution_ = DEFAULT_REFERENCE_RESOLUTION;  // pixels
    float matchWidthOrHeight_ = 0.0f;                             // 0 width .. 1 height
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    bool referenceFollowsOrientation_ = false;  // swap the reference's sides on a landscape screen
    int32_t sortingOrder_ = 0;
    // The layout in force (set by Refresh):
    bool laidOut_ = false;
    Vector2 laidOutScreen_;      // screen pixels the tree is laid out for
    float laidOutScale_ = 1.0f;  // scale factor the tree is laid out with
};

// The nearest Canvas on the component's object or above it; nullptr when the component
// is null, when it has no canvas above it, or when it is torn down (its object or an
// ancestor is marked for destruction).
Canvas* CanvasOf(const Component* component);

// The screen's size in pixels as a vector (engine::Screen).
Vector2 ScreenSize();

}  // namespace engine
