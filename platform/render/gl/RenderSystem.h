#pragma once
// RenderSystem: plugs a Renderer into a scene's frame at the render step
// (after UI events, before the end-of-frame destruction), so each frame's picture
// shows the state the frame left, pieces about to be removed included.
// Not owned by the scene; it unplugs itself when destroyed.

#include "platform/scene/Scene.h"

namespace engine::gl {

class Renderer;

class RenderSystem final : public FrameSystem {
public:
    RenderSystem(Scene& scene, Renderer& renderer);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Whether frames are drawn (a screenshot run draws only the frame it keeps).
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    // Frames drawn so far.
    int FramesDrawn() const { return framesDrawn_; }

    void RunPhase(Scene& scene, FramePhase phase) override;

private:
    Scene& scene_;
    Renderer& renderer_;
    bool enabled_ = true;
    int framesDrawn_ = 0;
};

}  // namespace engine::gl
