#pragma once
// Renderer: draws one frame of a scene into the current GL framebuffer:
// the sky, the lit meshes with their shadows (blocks, pieces, backdrops and the
// models of the registered rigs), the particles, the UI canvases, the main camera's
// screen transition (ScreenTransition.h) and then the overlays registered by the
// application (such as the ad screen).
//
// Without a main camera the frame is the sky's default colour with the UI on
// top. The framebuffer's size is engine::Screen's (the window keeps Screen equal
// to its drawable size), so the camera's aspect and the canvases' layout match
// what is drawn. Needs the GL context current from Init() on, destruction
// included. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/render/gl/ParticlePass.h"
#include "platform/render/gl/SkyPass.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/gl/TransitionPass.h"
#include "platform/render/gl/UiPainter.h"

namespace engine {
class Scene;
}

namespace engine::gl {

// Figures of the last frame drawn.
struct RenderStats {
    size_t items = 0;         // draw items collected
    size_t visibleItems = 0;  // of them inside the view
    size_t drawCalls = 0;     // mesh draw calls (shadow and lit)
    size_t particles = 0;
    size_t uiQuads = 0;
    double cpuMilliseconds = 0;  // time spent in DrawFrame on the CPU
};

class Renderer {
public:
    // The font every label is set in, under the asset folder.
    static constexpr const char* FONT_PATH = "fonts/DejaVuSans-Bold.ttf";

    // Something drawn on top of the UI each frame, in screen pixels.
    using Overlay = std::function<void(Scene&, UiPainter&)>;

    explicit Renderer(std::string assetDir);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the programs and loads the font; false with a one-line error.
    bool Init(std::string& error);
    // Draws `scene` (its live objects) for the current engine::Screen size.
    void DrawFrame(Scene& scene);
    void AddOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

    const RenderStats& LastStats() const { return stats_; }
    MeshPass& Meshes() { return meshPass_; }

private:
    // Binds the window's framebuffer for the whole screen and clears it to the sky's default colour.
    void ClearWindow();

    std::string assetDir_;
    TextureCache textures_;
    MeshCache meshes_;
    FontAtlas font_;
    SkyPass sky_;
    MeshPass meshPass_;
    ParticlePass particles_;
    UiPainter painter_;
    TransitionPass transition_;
    DrawList list_;
    std::vector<Overlay> overlays_;
    RenderStats stats_;
    int framesSincePrune_ = 0;
    int framesDrawn_ = 0;
    bool preparing_ = true;  // the canvases may still need a picture or a text size
};

// Reads the current framebuffer's `width` x `height` pixels as RGBA8, rows bottom first.
std::vector<unsigned char> ReadPixels(int width, int height);
// Writes RGBA8 pixels (rows bottom first) as a PNG file; false with a one-line error.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);

}  // namespace engine::gl
