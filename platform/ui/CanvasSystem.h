#pragma once
// CanvasSystem: the scene's canvases; keeps them following the screen and gives their draw order.
//
// Made by the first Canvas that wakes (Scene::Extension). At each frame's input step
// it refreshes every root canvas (Canvas::Refresh), so the frame's behaviours see the
// layout for the current engine::Screen.

#include <vector>

#include "platform/scene/Scene.h"

namespace engine {

class Canvas;

class CanvasSystem final : public SceneExtension {
public:
    static constexpr size_t INITIAL_CAPACITY = 16;  // canvases before the buffers grow

    explicit CanvasSystem(Scene& scene);
    ~CanvasSystem() override;

    // Called by Canvas when it wakes and when it is destroyed.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    // Every live root canvas follows engine::Screen now.
    void RefreshAll();
    // The root canvases that are active and enabled, in draw order (bottom first): by
    // sorting order, equal orders in the order they woke. The list lives in this system
    // and is rebuilt by each call; no allocation once it has grown to the canvas count.
    const std::vector<Canvas*>& DrawOrder();

    void RunPhase(Scene&, FramePhase) override { RefreshAll(); }

private:
    Scene& scene_;
    std::vector<Ref<Canvas>> canvases_;  // in the order they woke; dead entries pruned lazily
    std::vector<Canvas*> drawOrder_;     // DrawOrder()'s result; valid until the next call
};

}  // namespace engine
