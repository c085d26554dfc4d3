/*
 * Registers with the scene on construction and leaves it on destruction, so the scene must outlive
 * it; between the two, enabled render phases draw and count frames.
 */
#include "platform/render/gl/RenderSystem.h"

#include "platform/render/gl/Renderer.h"

namespace engine::gl {

RenderSystem::RenderSystem(Scene& scene, Renderer& renderer) : scene_(scene), renderer_(renderer) {
    scene_.AddSystem(FramePhase::Render, this);
}

RenderSystem::~RenderSystem() { scene_.RemoveSystem(this); }

void RenderSystem::RunPhase(Scene& scene, FramePhase phase) {
    if (phase != FramePhase::Render || !enabled_) return;
    renderer_.DrawFrame(scene);
    ++framesDrawn_;
}

}  // namespace engine::gl
