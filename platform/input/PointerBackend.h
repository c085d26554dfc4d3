#pragma once
// PointerBackend: a source of pointer events (the SDL window, a replayed script).

#include "platform/input/PointerState.h"

namespace engine {

class PointerBackend {
public:
    virtual ~PointerBackend() = default;

    // Called once per frame at the frame's input step, after the per-frame flags
    // of state were cleared: applies the events that are due, in the order they
    // happened, each with its own position, up to and including the first press
    // or release; later events wait for the next frames. So every transition is
    // seen in a frame of its own, at the position where it happened. time is the
    // frame's game time in seconds, frame its index (0 for the first frame).
    virtual void Poll(double time, int frame, PointerState& state) = 0;
};

}  // namespace engine
