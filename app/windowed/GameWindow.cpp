/*
 * Owns the GL window, the renderer and the system that draws the scene, built in that order and
 * torn down in reverse. Open needs only the session's asset folder, while Attach needs its scene
 * and a renderer that Open has made.
 */
#include "app/windowed/GameWindow.h"

#include "app/windowed/AdOverlay.h"
#include "platform/core/Screen.h"

namespace cutpath {

GameWindow::~GameWindow() {
    system_.reset();
    renderer_.reset();  // while the context is still current
    window_.Close();
}

bool GameWindow::Open(const engine::gl::WindowOptions& options, std::string& error) {
    if (!window_.Open(options, error)) return false;
    FollowDrawableSize();
    renderer_ = std::make_unique<engine::gl::Renderer>(session_.AssetDir());
    if (!renderer_->Init(error)) {
        renderer_.reset();
        window_.Close();
        return false;
    }
    return true;
}

void GameWindow::Attach() {
    system_ = std::make_unique<engine::gl::RenderSystem>(session_.GetScene(), *renderer_);
    renderer_->AddOverlay(DrawAdOverlay);
}

void GameWindow::FollowDrawableSize() {
    const engine::gl::Size2 size = window_.DrawableSize();
    // An empty size is skipped, so the screen keeps its last usable dimensions.
    if (size.width > 0 && size.height > 0) engine::Screen::SetSize(size.width, size.height);
}

}  // namespace cutpath
