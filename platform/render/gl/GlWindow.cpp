#include "platform/render/gl/GlWindow.h"

#include <SDL2/SDL.h>
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlDriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine::gl {

namespace {
constexpr float DESKTOP_SHARE = 0.9f;  // part of the usable desktop a new window takes
constexpr int FALLBACK_WIDTH = 540;    // window units when the desktop size is unknown
constexpr int FALLBACK_HEIGHT = 960;
constexpr int GL_MAJOR = 3;
constexpr int GL_MINOR = GL_IS_ES ? 0 : 3;  // GL ES 3.0 (WebGL2) or desktop GL 3.3 core
constexpr const char* GL_NAME = GL_IS_ES ? "OpenGL ES 3.0 (WebGL2)" : "OpenGL 3.3 core";

// True when the GL can only be a software one: on Linux, without a GPU device (or told so by Mesa's
// switch). Then a window with multisampling is not even tried.
bool OnlySoftwareGl() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ignored;
    return std::getenv("LIBGL_ALWAYS_SOFTWARE") || !std::filesystem::exists("/dev/dri", ignored);
#else
    return false;
#endif
}
}  // namespace

GlWindow::~GlWindow() { Close(); }

Size2 GlWindow::PortraitSizeFor(Size2 usable) {
    if (usable.width <= 0 || usable.height <= 0) return {FALLBACK_WIDTH, FALLBACK_HEIGHT};
    int h = static_cast<int>(static_cast<float>(usable.height) * DESKTOP_SHARE);
    int w = h * 9 / 16;
    const int maxW = static_cast<int>(static_cast<float>(usable.width) * DESKTOP_SHARE);
    if (w > maxW) {
        w = maxW;
        h = w * 16 / 9;
    }
    return {std::max(w, 1), std::max(h, 1)};
}

bool GlWindow::Open(const WindowOptions& options, std::string& error) {
    Close();
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Touch drives the pointer through finger events; mouse events made from touches are ignored by the
    // pointer backend, and the mouse must not make touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system (no display?): ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    // SDL falls back on its offscreen driver when no display answers; a window nobody sees is
    // only wanted when asked for (the option, or $SDL_VIDEODRIVER=offscreen).
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && driver == "offscreen" && !(asked && std::string(asked) == "offscreen")) {
        error = "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)";
        Close();
        return false;
    }

    Size2 size{options.width, options.height};
    if (size.width <= 0 || size.height <= 0) {
        SDL_Rect usable{};
        Size2 desktop;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) desktop = {usable.w, usable.h};
        size = PortraitSizeFor(desktop);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_MAJOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_MINOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        GL_IS_ES ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, GL_IS_ES ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // A page's canvas with alpha would let the page show through wherever blending left alpha below 1.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, GL_IS_ES ? 0 : 8);

    // The window is made once per sample count tried: a GL window's pixel format is fixed at creation.
    const int wanted = options.multisamples > 0 && !OnlySoftwareGl() ? options.multisamples : 0;
    for (int samples : {wanted, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, flags);
        if (window_ && CreateContext(samples, error)) {
            if (samples == 0 || !DrawsOnTheCpu()) {
                multisamples_ = samples;
                return true;
            }
            SDL_GL_DeleteContext(context_);  // a software GL after all: again without multisampling
            context_ = nullptr;
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (samples == 0) break;
    }
    if (error.empty()) error = std::string("cannot create the window: ") + SDL_GetError();
    Close();
    return false;
}

bool GlWindow::CreateContext(int multisamples, std::string& error) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an ") + GL_NAME + " context: " + SDL_GetError();
        return false;
    }
#ifndef CUTPATH_GL_ES
    if (epoxy_gl_version() < GL_MAJOR * 10 + GL_MINOR || !epoxy_is_desktop_gl()) {
        error = "the OpenGL driver offers less than desktop OpenGL 3.3";
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    if (multisamples > 0) glEnable(GL_MULTISAMPLE);  // GL ES multisamples whenever the buffer has samples
#else
    (void)multisamples;
#endif
    return true;
}

void GlWindow::Close() {
    multisamples_ = 0;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

Size2 GlWindow::DrawableSize() const {
    Size2 s;
    if (window_) SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

Size2 GlWindow::WindowSize() const {
    Size2 s;
    if (window_) SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

void GlWindow::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool GlWindow::SetSwapInterval(int interval) { return window_ && SDL_GL_SetSwapInterval(interval) == 0; }

int GlWindow::RefreshRate() const {
    if (!window_) return 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

uint32_t GlWindow::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

std::string GlWindow::VideoDriver() const {
    const char* name = window_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

}  // namespace engine::gl
