#pragma once
// GlWindow: an SDL2 window with an OpenGL 3.3 core context (functions through
// libepoxy), either on the desktop or on SDL's offscreen video driver, where Mesa
// renders through EGL in software and nothing is shown (screenshots, CI). In the
// GL ES build (the browser) it is the page's canvas with a WebGL2 context.
//
// One per process at a time. Open() initialises SDL's video subsystem and Close()
// (or the destructor) shuts it down again. Sizes come in two units: window units
// (what the desktop and SDL's mouse events use) and drawable pixels (the GL
// framebuffer); they differ on high-DPI screens. Main thread only.

#include <cstdint>
#include <string>

struct SDL_Window;

namespace engine::gl {

struct WindowOptions {
    std::string title = "Cutpath";
    int width = 0;           // window units; 0 (with height 0): a portrait size that fits the desktop
    int height = 0;          // window units
    bool offscreen = false;  // SDL's offscreen driver, forced even when $SDL_VIDEODRIVER says otherwise
    bool resizable = true;
    // MSAA samples to ask for; a context without them is taken when refused, and when the GL draws on
    // the CPU (Mesa's llvmpipe, say), where they would multiply the cost of every pixel and the memory
    // of the frame buffers.
    int multisamples = 0;
};

// Width and height of something, in the unit its name says.
struct Size2 {
    int width = 0;
    int height = 0;
};

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Creates the window and its context and makes the context current. False with a
    // one-line error (no display, no GL 3.3); nothing is left open then. A desktop window
    // is refused when SDL finds no display and would fall back on its offscreen driver,
    // unless $SDL_VIDEODRIVER asks for that driver.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // The GL framebuffer's size in pixels (engine::Screen follows it).
    Size2 DrawableSize() const;
    // The window's size in window units (mouse coordinates).
    Size2 WindowSize() const;
    // Shows the frame drawn into the back buffer.
    void SwapBuffers();
    // 1: wait for the display's refresh; 0: do not. False when the driver refuses.
    bool SetSwapInterval(int interval);
    // The display's refresh rate in Hz, 0 when unknown.
    int RefreshRate() const;
    // Samples per pixel of the window's frame buffer (0: no multisampling).
    int Multisamples() const { return multisamples_; }
    // The SDL window, for event routing; valid while open.
    SDL_Window* Handle() const { return window_; }
    uint32_t WindowId() const;
    // Name of the video driver in use ("x11", "wayland", "offscreen"), empty while closed.
    std::string VideoDriver() const;

    // The portrait 9:16 size that fits a desktop area of usable width x height:
    // 90% of its height, narrowed to 90% of its width when that is too wide.
    static Size2 PortraitSizeFor(Size2 usable);

private:
    bool CreateContext(int multisamples, std::string& error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;    // SDL_GLContext
    bool videoStarted_ = false;  // SDL_INIT_VIDEO was done by Open
    int multisamples_ = 0;
};

}  // namespace engine::gl
