#pragma once
// The desktop build's ad screen: while the scene's LocalAdService has an ad "on
// screen" (a request not yet answered), a dark veil over the whole game with a
// card naming the kind of ad. It draws nothing otherwise.

namespace engine {
class Scene;
namespace gl {
class UiPainter;
}
}  // namespace engine

namespace cutpath {

// A Renderer overlay (Renderer::AddOverlay).
void DrawAdOverlay(engine::Scene& scene, engine::gl::UiPainter& painter);

}  // namespace cutpath
