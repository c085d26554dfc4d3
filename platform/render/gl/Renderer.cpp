#include "platform/render/gl/Renderer.h"

#include "platform/render/gl/GlApi.h"
#include <stb/stb_image_write.h>

#include <chrono>
#include <filesystem>

#include "platform/core/HeapRelease.h"
#include "platform/core/WholeFile.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenTransition.h"
#include "platform/render/gl/CanvasDrawer.h"
#include "platform/render/gl/FrameView.h"
#include "platform/scene/Scene.h"

namespace engine::gl {

namespace {
constexpr int PRUNE_EVERY_FRAMES = 120;  // how often the copies of dead meshes are freed
// Free heap held past this many bytes goes back to the system at a prune: what the driver freed
// after compiling the programs a frame first needed, and its per-frame scratch. Pages given back
// still count as free to malloc, so once past the limit this runs at every prune (0.5-1 ms at
// 1080x1920, every two seconds).
constexpr size_t HELD_HEAP_LIMIT = 2u << 20;
constexpr int RESCAN_EVERY_FRAMES = 30;  // how often the canvases are looked over for what they will need
}  // namespace

// Members are built in the order of their declaration, so textures_ reads the member assetDir_,
// not the moved-from parameter, and the caches and font exist before the passes that take them.
Renderer::Renderer(std::string assetDir)
    : assetDir_(std::move(assetDir)), textures_(assetDir_), meshPass_(meshes_, textures_), painter_(textures_, font_) {}

Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error) {
    // The first frame's largest picture (9 ms to decode), read on a worker while the programs compile.
    textures_.Prefetch(SkyPass::DEFAULT_PICTURE);
    if (!font_.Load((std::filesystem::path(assetDir_) / FONT_PATH).string(), error)) return false;
    if (!(sky_.Init(error) && meshPass_.Init(error) && particles_.Init(error) && painter_.Init(error) &&
          transition_.Init(error)))
        return false;
    // Programs that first draw in the middle of play (the first cut's chips, a screen's new
    // kind of picture, a level's opening) are compiled now, one pixel each.
    const int width = Screen::Width(), height = Screen::Height();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    particles_.WarmUp();
    painter_.WarmUp(width, height);
    glDisable(GL_SCISSOR_TEST);
    transition_.WarmUp(width, height);
    // The window's colour and depth buffers are new memory: a software GL's threads fault their pages
    // in on the first clear (15-20 ms at 1080x1920). Cleared and flushed here, that is done while the
    // scene loads rather than in the first frame; after the warm-ups, as the transition's (where it
    // blits) reads the window and would wait for the clear.
    ClearWindow();
    glFlush();
    return true;
}

void Renderer::ClearWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glDepthMask(GL_TRUE);
    const Color background = SkyPass::DEFAULT_ZENITH;
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::DrawFrame(Scene& scene) {
    const auto started = std::chrono::steady_clock::now();
    const int width = Screen::Width(), height = Screen::Height();
    ClearWindow();

    stats_ = {};
    Scene* previous = Scene::Active();
    Scene::SetActive(&scene);  // Camera::Main() reads the active scene
    const Camera* camera = Camera::Main();
    if (camera) {
        const FrameView view = MakeFrameView(*camera);
        CollectDrawList(scene, list_);
        meshPass_.lighting.hazeColor = SkyPass::Horizon();
        meshPass_.Draw(list_, view, width, height, [&] { sky_.Draw(view, textures_); });
        particles_.Draw(list_, view);
        stats_.items = list_.items.size();
        stats_.visibleItems = meshPass_.LastVisibleItems();
        stats_.drawCalls = meshPass_.LastDrawCalls();
        stats_.particles = particles_.LastCount();
    }
    painter_.Begin(width, height);
    DrawCanvases(scene, painter_);
    painter_.End();
    const size_t canvasQuads = painter_.LastQuadCount();
    transition_.Finish(camera ? camera->GetComponent<ScreenTransition>() : nullptr, width, height);
    painter_.Begin(width, height);
    for (const Overlay& overlay : overlays_) overlay(scene, painter_);
    painter_.End();
    Scene::SetActive(previous);
    stats_.uiQuads = canvasQuads + painter_.LastQuadCount();

    if (framesDrawn_ == 0) textures_.DropUnusedPrefetches();  // the scene's sky has a picture of its own
    // After the first frame, one picture or text size the canvases will need per frame.
    if (framesDrawn_++ > 0 && (preparing_ || framesDrawn_ % RESCAN_EVERY_FRAMES == 0))
        preparing_ = PrepareOneForCanvases(scene, textures_, font_);

    if (++framesSincePrune_ >= PRUNE_EVERY_FRAMES) {
        meshes_.Prune();
        ReleaseHeldHeap(HELD_HEAP_LIMIT);
        framesSincePrune_ = 0;
    }
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

std::vector<unsigned char> ReadPixels(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Keeps rows packed at width * 4 bytes, as the vector is sized; an alignment of 8 would pad a
    // 3 pixel row from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The frame is opaque; some drivers leave the back buffer's alpha as the blending made it.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "the picture is not " + std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels";
        return false;
    }
    stbi_flip_vertically_on_write(1);  // PNG rows run top first
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = path + ": cannot encode the PNG";
        return false;
    }
    return WriteWholeFile(path, png, error);
}

}  // namespace engine::gl
