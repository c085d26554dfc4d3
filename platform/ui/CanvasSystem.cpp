/*
 * Keeps weak references to the scene's canvases in waking order, refreshes them in the input phase
 * and sorts the drawable roots on request. Nested canvases stay in the list and are passed over
 * when used.
 */
#include "platform/ui/CanvasSystem.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace engine {

CanvasSystem::CanvasSystem(Scene& scene) : scene_(scene) {
    canvases_.reserve(INITIAL_CAPACITY);
    drawOrder_.reserve(INITIAL_CAPACITY);
    scene.AddSystem(FramePhase::Input, this);
}

CanvasSystem::~CanvasSystem() { scene_.RemoveSystem(this); }

void CanvasSystem::Add(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void CanvasSystem::Remove(Canvas& canvas) { std::erase(canvases_, Ref<Canvas>(&canvas)); }

void CanvasSystem::RefreshAll() {
    // Pruning first lets the loop below use Get() without a null check.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c.Get(); });
    for (const Ref<Canvas>& ref : canvases_) ref.Get()->Refresh();
}

const std::vector<Canvas*>& CanvasSystem::DrawOrder() {
    drawOrder_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c && c->IsActiveAndEnabled() && c->IsRoot()) drawOrder_.push_back(c);
    }
    // Insertion sort: stable, allocation-free, and the list is short.
    for (size_t i = 1; i < drawOrder_.size(); ++i) {
        Canvas* c = drawOrder_[i];
        size_t j = i;
        // The strict comparison keeps equal orders in waking order: A1, B0, C0 becomes B0, C0, A1.
        for (; j > 0 && drawOrder_[j - 1]->SortingOrder() > c->SortingOrder(); --j) drawOrder_[j] = drawOrder_[j - 1];
        drawOrder_[j] = c;
    }
    return drawOrder_;
}

}  // namespace engine
