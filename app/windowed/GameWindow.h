#pragma once
// GameWindow: the drawing side of a GameSession: the GL window (on the desktop
// or offscreen), the renderer plugged into the session's scene at the render
// step, and the overlays the desktop build draws (the local ad screen).
//
// Order of use: GameSession::Open, GameWindow::Open (engine::Screen becomes the
// drawable size), GameSession::LoadScene, GameWindow::Attach, frames. The window
// must be destroyed before the session (it unplugs itself from the scene).

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/Renderer.h"

namespace cutpath {

class GameWindow {
public:
    // MSAA samples `play` asks for (a software GL gets none: see WindowOptions::multisamples).
    static constexpr int PLAY_MULTISAMPLES = 4;

    explicit GameWindow(GameSession& session) : session_(session) {}
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window and the renderer; engine::Screen follows the drawable size.
    // False with a one-line error.
    bool Open(const engine::gl::WindowOptions& options, std::string& error);
    // Plugs the renderer into the session's loaded scene and adds the overlays.
    void Attach();
    // engine::Screen := the drawable size (after a resize).
    void FollowDrawableSize();

    engine::gl::GlWindow& Window() { return window_; }
    engine::gl::Renderer& Renderer() { return *renderer_; }
    // Null before Attach().
    engine::gl::RenderSystem* System() { return system_.get(); }

private:
    GameSession& session_;
    engine::gl::GlWindow window_;  // destroyed last: the others need its context
    std::unique_ptr<engine::gl::Renderer> renderer_;
    std::unique_ptr<engine::gl::RenderSystem> system_;
};

}  // namespace cutpath
