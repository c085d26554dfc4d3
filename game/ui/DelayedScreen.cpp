#include "game/ui/DelayedScreen.h"

#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float POP_SCALE = 1.25f;          // the overshoot of the pop-in
constexpr float POP_GROW_SECONDS = 0.25f;   // from nothing to the overshoot
constexpr float POP_SETTLE_SECONDS = 0.1f;  // back to full size
}  // namespace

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
    popIn.Kill();  // else its last steps would grow the hidden screen back to full size
    GetTransform()->SetLocalScale(engine::Vector3::Zero());
}

engine::Coroutine DelayedScreen::ShowWithDuration() {
    co_await duration;
    CanvasGroupBased::Enable(true);
    engine::Transform& t = *GetTransform();
    popIn = engine::Tween::NewSequence(*GetScene());
    popIn.Append(engine::Tween::Scale(t, {POP_SCALE, POP_SCALE, POP_SCALE}, POP_GROW_SECONDS));
    popIn.Append(engine::Tween::Scale(t, {1.0f, 1.0f, 1.0f}, POP_SETTLE_SECONDS));
}
