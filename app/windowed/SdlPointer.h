#pragma once
// SdlPointer: the window's pointer backend. The left mouse button and the first
// finger on a touch screen both drive the one primary pointer; mouse events that
// SDL makes up from touches are ignored (the finger already counts), and a second
// finger does nothing while the first is down.
//
// The windowed loop hands it every SDL event of a frame before the frame runs
// (Handle), each queued with its own position; the frame's input step then applies
// them in order (Poll), at most one press or release per frame: a fast swipe's
// press is seen where the finger went down, and a press and a release between two
// frames are seen in two consecutive frames. Positions are
// drawable pixels with the origin at the bottom-left, as engine::Screen counts
// them (window units scaled by the drawable/window ratio on high-DPI screens).

#include <vector>

#include "platform/input/PointerBackend.h"

union SDL_Event;

namespace engine::gl {
class GlWindow;
}

namespace cutpath {

class SdlPointer final : public engine::PointerBackend {
public:
    explicit SdlPointer(const engine::gl::GlWindow& window) : window_(window) {}

    // Queues what `event` does to the primary pointer, if anything.
    void Handle(const SDL_Event& event);
    void Poll(double time, int frame, engine::PointerState& state) override;

    // Window units (origin top-left) to drawable pixels (origin bottom-left).
    static engine::Vector2 ToPixels(float x, float y, int windowW, int windowH, int drawableW, int drawableH);

private:
    struct Pending {
        engine::PointerAction action;
        engine::Vector2 position;
    };
    void Queue(engine::PointerAction action, engine::Vector2 position);

    const engine::gl::GlWindow& window_;
    std::vector<Pending> pending_;  // not yet applied, in order
    bool down_ = false;             // as queued so far
    bool fingerDown_ = false;       // the primary pointer is a finger
    long long finger_ = 0;          // its SDL finger id
    engine::Vector2 last_;          // last queued position
};

}  // namespace cutpath
