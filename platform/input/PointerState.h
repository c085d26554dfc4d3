#pragma once
// PointerState: what the primary pointer (mouse button 0 or the first touch) did,
// as the game reads it during one frame.
//
// Positions are in pixels of the window, origin at the bottom-left corner, y up.
// The per-frame flags are cleared at the start of each frame's input step and set
// by the events of that frame, so a press and a release within one frame are both
// seen (pressed and released true, held false).

#include "platform/core/Vector3.h"

namespace engine {

struct PointerState {
    bool pressed = false;   // went down during this frame
    bool held = false;      // is down after this frame's events
    bool released = false;  // went up during this frame
    Vector2 position;       // pixels, origin bottom-left; last known, also while up

    // Start of a frame: forget the previous frame's presses and releases.
    void BeginFrame() { pressed = released = false; }
    void Press(Vector2 at) {
        pressed = true;
        held = true;
        position = at;
    }
    void Move(Vector2 at) { position = at; }
    void Release(Vector2 at) {
        released = true;
        held = false;
        position = at;
    }
};

}  // namespace engine
