/*
 * Turns SDL mouse, touch and focus events into one pointer's queue of moves, presses and releases.
 * Handle filters events against the state as queued so far, not as the game has seen it, so
 * presses and releases alternate in the queue. Poll then hands the queue to the game in order,
 * leaving for later frames what it may not apply yet.
 */
#include "app/windowed/SdlPointer.h"

#include <SDL2/SDL.h>

#include <cstddef>

#include "platform/render/gl/GlWindow.h"

namespace cutpath {

// With a 400x300 window and an 800x600 drawable, (100, 50) becomes (200, 500): doubled, then y is
// flipped. A window size of zero falls back to a scale of 1 instead of dividing by zero.
engine::Vector2 SdlPointer::ToPixels(float x, float y, int windowW, int windowH, int drawableW, int drawableH) {
    const float sx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
    return {x * sx, static_cast<float>(drawableH) - y * sy};
}

void SdlPointer::Queue(engine::PointerAction action, engine::Vector2 position) {
    pending_.push_back({action, position});
    last_ = position;
    if (action == engine::PointerAction::DOWN) down_ = true;
    if (action == engine::PointerAction::UP) down_ = false;
}

void SdlPointer::Handle(const SDL_Event& e) {
    const engine::gl::Size2 win = window_.WindowSize(), px = window_.DrawableSize();
    auto fromMouse = [&](int x, int y) {
        return ToPixels(static_cast<float>(x), static_cast<float>(y), win.width, win.height, px.width, px.height);
    };
    // SDL gives finger positions as fractions of the window, so they scale straight to the
    // drawable: (0.25, 0.25) on 800x600 is (200, 450).
    auto fromFinger = [&](float nx, float ny) {
        return engine::Vector2{nx * static_cast<float>(px.width), (1.0f - ny) * static_cast<float>(px.height)};
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || down_) return;
            Queue(engine::PointerAction::DOWN, fromMouse(e.button.x, e.button.y));
            return;
        case SDL_MOUSEBUTTONUP:
            // A release counts only if the mouse made the press: not while a finger holds the
            // pointer, nor after a focus loss has already released it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !down_ || fingerDown_)
                return;
            Queue(engine::PointerAction::UP, fromMouse(e.button.x, e.button.y));
            return;
        case SDL_MOUSEMOTION:
            // Moves are queued with no button held too, so the pointer's position follows a
            // hovering mouse.
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return;
            Queue(engine::PointerAction::MOVE, fromMouse(e.motion.x, e.motion.y));
            return;
        case SDL_FINGERDOWN:
            // A finger landing while the mouse holds the pointer is ignored whole: its id is not
            // stored, so its moves and release are dropped as well.
            if (down_) return;
            fingerDown_ = true;
            finger_ = static_cast<long long>(e.tfinger.fingerId);
            Queue(engine::PointerAction::DOWN, fromFinger(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_FINGERMOTION:
            if (fingerDown_ && static_cast<long long>(e.tfinger.fingerId) == finger_)
                Queue(engine::PointerAction::MOVE, fromFinger(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_FINGERUP:
            if (!fingerDown_ || static_cast<long long>(e.tfinger.fingerId) != finger_) return;
            fingerDown_ = false;
            Queue(engine::PointerAction::UP, fromFinger(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_WINDOWEVENT:
            // A pointer held while the window loses focus would never see its release.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && down_) {
                // This event has no position, so the release goes where the pointer last was. A
                // real release arriving later finds nothing held and is ignored.
                fingerDown_ = false;
                Queue(engine::PointerAction::UP, last_);
            }
            return;
        default: return;
    }
}

// The queue keeps its storage: once it has grown to a frame's worth of events, queuing
// and applying allocate nothing.
void SdlPointer::Poll(double, int, engine::PointerState& state) {
    size_t applied = 0;
    while (applied < pending_.size()) {
        const Pending& p = pending_[applied++];
        // Apply returning true ends this frame's share. A queue of MOVE, DOWN, MOVE, UP is taken
        // as MOVE, DOWN in one frame and MOVE, UP in the next.
        if (state.Apply(p.action, p.position)) break;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
}

}  // namespace cutpath
