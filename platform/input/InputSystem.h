#pragma once
// InputSystem: runs the frame's input step for a scene (Input::BeginFrame with the frame's time).

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace engine {

class InputSystem final : public SceneExtension {
public:
    explicit InputSystem(Scene& scene) : scene_(scene) { scene.AddSystem(FramePhase::Input, this); }
    ~InputSystem() override { scene_.RemoveSystem(this); }
    void RunPhase(Scene&, FramePhase) override { Input::BeginFrame(Time::Now(), Time::FrameCount()); }

private:
    Scene& scene_;
};

}  // namespace engine
