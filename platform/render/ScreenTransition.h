#pragma once
// ScreenTransition: a soft change from one picture to the next, on the camera's object.
//
// While armed, the renderer keeps a copy of every frame it draws (at the frame's size).
// Begin(seconds) then makes the following frames show that last kept picture over
// the new scene, giving way to it through a widening round opening in the middle of
// the screen with a soft edge, over `seconds` of game time. So a scene that changes
// all at once (a level replaced by the next) is seen to open out of the old picture
// instead of jumping. Beginning disarms; a beginning with nothing kept (not armed, or no
// frame drawn since) shows no old picture. No GL here: the renderer reads the state.

#include "platform/scene/Component.h"

namespace engine {

class ScreenTransition final : public Component {
    ENGINE_COMPONENT(ScreenTransition)
public:
    // Keep a copy of each frame drawn from now on (true), or stop keeping them.
    void Arm(bool armed);
    bool IsArmed() const { return armed_; }
    // The kept picture gives way to the new frames over `seconds` (> 0) from now.
    void Begin(float seconds);
    // 0 at the start .. 1 at the end of the transition under way; < 0 when none is.
    float Progress() const;
    // Times started (for tests and reports).
    int Started() const { return started_; }

private:
    bool armed_ = false;
    double startedAt_ = -1.0;  // game time
    float seconds_ = 0.0f;
    int started_ = 0;
};

}  // namespace engine
