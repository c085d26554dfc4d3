#pragma once
// Image: a UI element that shows a sprite tinted by a colour and may catch pointer hits.
// Its rectangle is the RectTransform on the same object; without one it is never hit.
// The colour's alpha is multiplied by the groups' EffectiveAlpha() when drawn.
//
// Nine-slice: with a slice border set (sprite pixels from the left, bottom, right and
// top edges), the sprite's corners are drawn unstretched at `sliceScale` canvas units
// per sprite pixel, its edges stretched along one axis and its middle along both, so a
// small rounded picture makes a crisp panel or button of any size. Borders wider than
// half the rectangle shrink to fit.

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace engine {

// A nine-slice border: sprite pixels in from each edge that are drawn unstretched.
struct SliceBorder {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    bool IsSet() const { return left > 0.0f || bottom > 0.0f || right > 0.0f || top > 0.0f; }
    bool operator==(const SliceBorder& o) const {
        return left == o.left && bottom == o.bottom && right == o.right && top == o.top;
    }
};

// Written as one number for all four edges or [left, bottom, right, top]; none negative.
template <>
struct FieldTraits<SliceBorder> : ValueFieldTraits<SliceBorder> {
    static constexpr const char* KIND =
        "a slice border: pixels, or [left, bottom, right, top] in pixels, none negative";
    static bool Read(SliceBorder& f, const FieldReader& r);
    static void Write(const SliceBorder& f, FieldWriter& w) { w.Numbers(f.left, f.bottom, f.right, f.top); }
};

class Image final : public Component {
    ENGINE_COMPONENT(Image)
public:
    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(const Sprite& s) { sprite_ = s; }
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Whether pointer hits on this image reach it (and its handlers); when off, hits pass
    // through to what lies behind it (UiRaycaster.h).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // The nine-slice border; unset: the sprite is stretched whole.
    const engine::SliceBorder& Slice() const { return slice_; }
    void SetSlice(const engine::SliceBorder& border, float scale) {
        slice_ = border;
        sliceScale_ = scale;
    }
    // Canvas units per sprite pixel of the border.
    float SliceScale() const { return sliceScale_; }

    void Fields(FieldVisitor& v) override {
        v("sprite", sprite_);
        v("color", color_);
        v("raycastTarget", raycastTarget_);
        v("slice", slice_);
        v("sliceScale", sliceScale_);
    }

private:
    Sprite sprite_;
    Color color_;
    bool raycastTarget_ = true;
    engine::SliceBorder slice_;  // sprite pixels
    float sliceScale_ = 1.0f;    // > 0
};

}  // namespace engine
