/*
 * Both Enable forms record the shown state, set the canvas group and then raise the event, so a
 * subscriber that reads IsShown gets the new state.
 */
#include "game/ui/CanvasGroupBased.h"

#include "platform/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(CanvasGroupBased);

void CanvasGroupBased::Fields(engine::FieldVisitor& v) { v("canvasGroup", canvasGroup, engine::Required()); }

void CanvasGroupBased::Enable(bool enabled) {
    isShown = enabled;
    engine::CanvasGroup* g = canvasGroup.Get();
    g->SetAlpha(enabled ? 1.0f : 0.0f);
    g->SetBlocksRaycasts(enabled);
    g->SetInteractable(enabled);
    OnEnableAll.Invoke(enabled);
}

void CanvasGroupBased::Enable(bool enabled, float duration) {
    isShown = enabled;
    engine::CanvasGroup* g = canvasGroup.Get();
    // Only the opacity takes time; OnEnableAll is raised as the fade starts, not when it ends.
    engine::Tween::Fade(*g, g->Alpha(), enabled ? 1.0f : 0.0f, duration);  // from the opacity now
    g->SetBlocksRaycasts(enabled);
    g->SetInteractable(enabled);
    OnEnableAll.Invoke(enabled);
}

// Leaves isShown and the opacity alone, so a frozen panel still counts as shown.
void CanvasGroupBased::EnableInteractable(bool enabled) {
    engine::CanvasGroup* g = canvasGroup.Get();
    g->SetBlocksRaycasts(enabled);
    g->SetInteractable(enabled);
    OnEnableInteractable.Invoke(enabled);
}

void CanvasGroupBased::DoEnable(bool value) { OnEnableAll.Invoke(value); }
