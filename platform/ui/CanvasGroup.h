#pragma once
// CanvasGroup: opacity and input switches for a UI element and everything below it.
// Nested groups combine: opacities multiply; any group that is not interactable
// or does not block raycasts turns that off for its whole subtree. A disabled
// CanvasGroup component has no effect.

#include "platform/scene/Component.h"

namespace engine {

class CanvasGroup final : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    // Whether controls below react to the pointer.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Whether elements below catch pointer hits; when off, hits pass through to what lies behind.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    void Fields(FieldVisitor& v) override {
        v("alpha", alpha_);
        v("interactable", interactable_);
        v("blocksRaycasts", blocksRaycasts_);
    }

private:
    float alpha_ = 1.0f;  // 0..1
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// Opacity of `go` after every enabled group on it and its ancestors: the product of
// their alphas (1 with no group).
float EffectiveAlpha(const GameObject* go);
// False when any enabled group on `go` or an ancestor is not interactable.
bool IsInteractable(const GameObject* go);
// False when any enabled group on `go` or an ancestor lets hits through.
bool BlocksRaycasts(const GameObject* go);

}  // namespace engine
