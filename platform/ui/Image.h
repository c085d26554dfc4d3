#pragma once
// Image: a UI element that shows a sprite tinted by a colour and may catch pointer hits.
// Its rectangle is the RectTransform on the same object; without one it is never hit.
// The colour's alpha is multiplied by the groups' EffectiveAlpha() when drawn.

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace engine {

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

    void Fields(FieldVisitor& v) override {
        v("sprite", sprite_);
        v("color", color_);
        v("raycastTarget", raycastTarget_);
    }

private:
    Sprite sprite_;
    Color color_;
    bool raycastTarget_ = true;
};

}  // namespace engine
