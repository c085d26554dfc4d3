/*
 * Answers opacity and input queries by walking from an object up through its ancestors' enabled
 * groups. Nothing is cached, so a changed group or parent counts from the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include <cassert>

#include "platform/scene/GameObject.h"

namespace engine {

namespace {

// Calls f on every enabled CanvasGroup of `go` and its ancestors, nearest first;
// stops early when f returns false.
template <class F>
void ForEachGroupAbove(const GameObject* go, const F& f) {
    assert(go && "canvas group query on no object");
    for (const Transform* t = go->GetTransform(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject()->Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group && group->IsEnabled() && !f(*group)) return;
        }
    }
}

}  // namespace

float EffectiveAlpha(const GameObject* go) {
    float alpha = 1.0f;
    // Each group contributes, so the walk never stops early: 0.5 inside 0.5 gives 0.25.
    ForEachGroupAbove(go, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool IsInteractable(const GameObject* go) {
    bool on = true;
    // The assignment is also the return value: the first group that is off leaves `on` false and
    // ends the walk.
    ForEachGroupAbove(go, [&](const CanvasGroup& g) { return on = g.Interactable(); });
    return on;
}

bool BlocksRaycasts(const GameObject* go) {
    bool on = true;
    ForEachGroupAbove(go, [&](const CanvasGroup& g) { return on = g.BlocksRaycasts(); });
    return on;
}

}  // namespace engine
