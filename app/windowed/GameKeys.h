#pragma once
// The desktop build's keys: R restarts the level as the restart button does
// (through that button's click, in the frame's UI step where a pointer click on
// it lands, so the game counts one more failure and the old level is gone before
// the new one's first physics step); Esc quits (the loop then closes the
// session, which saves progress).

#include "platform/scene/Scene.h"

namespace cutpath {

// The R key: a press between frames clicks the restart button of the screen that
// shows one (the game screen's restart, the losing screen's retry) in the next
// frame's UI step.
class RestartKey final : public engine::FrameSystem {
public:
    explicit RestartKey(engine::Scene& scene);  // plugs itself into the scene's UI step
    ~RestartKey() override;
    RestartKey(const RestartKey&) = delete;
    RestartKey& operator=(const RestartKey&) = delete;

    void Press() { pressed_ = true; }
    void RunPhase(engine::Scene& scene, engine::FramePhase phase) override;

private:
    engine::Scene& scene_;
    bool pressed_ = false;  // since the last UI step
};

}  // namespace cutpath
