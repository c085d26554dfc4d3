#pragma once
// PointerBackend: a source of pointer events (the SDL window, a replayed script).

#include "platform/input/PointerState.h"

namespace engine {

class PointerBackend {
public:
    virtual ~PointerBackend() = default;

    // Called once per frame at the frame's input step, after the per-frame flags
    // of state were cleared: applies every event that belongs to this frame, in
    // the order they happened. time is the frame's game time in seconds, frame
    // its index (0 for the first frame).
    virtual void Poll(double time, int frame, PointerState& state) = 0;
};

}  // namespace engine
