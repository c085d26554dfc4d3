#pragma once
// DelayedScreen: a fading panel that shows itself a set time after being asked,
// then pops in (scale 0 → 1.25 in 0.25 s → 1 in 0.1 s). Base of the completion
// and losing screens.

#include "game/ui/CanvasGroupBased.h"
#include "platform/time/Coroutine.h"
#include "platform/tween/Tween.h"

class DelayedScreen : public CanvasGroupBased {
public:
    using CanvasGroupBased::Enable;
    // true: starts the show sequence and changes nothing else now.
    // false: base Enable(false), then scale 0; a running pop-in stops there, so the
    // next show pops in from nothing again. A pending show still runs.
    void Enable(bool enabled) override;
    // Prepares the wait and shrinks the screen to nothing.
    void Start() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    // Waits showDuration, shows the screen and starts the pop-in.
    engine::Coroutine ShowWithDuration();

    float showDuration = 0.0f;              // seconds between the request to show and the pop-in
    engine::WaitForSeconds duration{0.0f};  // the prepared wait, built at start
    engine::Tween::SequenceHandle popIn;    // the running pop-in, if any
};
