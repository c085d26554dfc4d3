#include "game/ui/DelayedScreen.h"

#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

void DelayedScreen::Fields(engine::FieldVisitor& v) {
    CanvasGroupBased::Fields(v);
    v("showDuration", showDuration, engine::AtLeast(0));
}

void DelayedScreen::Start() {
    duration = engine::WaitForSeconds(showDuration);
    GetTransform()->SetLocalScale(engine::Vector3::Zero());
}

void DelayedScreen::Enable(bool enabled) {
    if (enabled) {
        StartCoroutine(ShowWithDuration());
        return;
    }
    CanvasGroupBased::Enable(false);
    GetTransform()->SetLocalScale(engine::Vector3::Zero());
}

engine::Coroutine DelayedScreen::ShowWithDuration() {
    co_await duration;
    CanvasGroupBased::Enable(true);
    engine::Transform& t = *GetTransform();
    engine::Tween::SequenceHandle pop = engine::Tween::NewSequence(*GetScene());
    pop.Append(engine::Tween::Scale(t, {1.25f, 1.25f, 1.25f}, 0.25f));
    pop.Append(engine::Tween::Scale(t, {1.0f, 1.0f, 1.0f}, 0.1f));
}
