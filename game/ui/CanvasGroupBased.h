#pragma once
// CanvasGroupBased: the fading panel, base of every panel shown and hidden as a whole.
// Drives one canvas group (opacity, whether controls react, whether it catches
// pointer hits) and announces each change. A hidden panel stays active: its
// hooks and timed sequences keep running.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/CanvasGroup.h"

class CanvasGroupBased : public engine::Behaviour {
    ENGINE_COMPONENT(CanvasGroupBased)
public:
    engine::Event<bool> OnEnableAll;           // raised by both Enable forms and DoEnable with the new shown state
    engine::Event<bool> OnEnableInteractable;  // raised by EnableInteractable with the new state

    // Shows or hides at once: opacity 1/0, blocks raycasts and interactable follow.
    virtual void Enable(bool enabled);
    // Shows or hides with a fade of `duration` seconds; input switches change at once.
    virtual void Enable(bool enabled, float duration);
    // Switches only whether the controls react and the panel catches hits.
    virtual void EnableInteractable(bool enabled);
    // The state last asked for by Enable; false until the first call.
    bool IsShown() const { return isShown; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    // Raises OnEnableAll(value) only; for panels that change visibility by other means.
    void DoEnable(bool value);
    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }
    void SetIsShown(bool shown) { isShown = shown; }

    engine::Ref<engine::CanvasGroup> canvasGroup;  // on the panel's root

private:
    bool isShown = false;
};
