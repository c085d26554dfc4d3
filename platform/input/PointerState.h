#pragma once
// PointerState: what the primary pointer (mouse button 0 or the first touch) did,
// as the game reads it during one frame.
//
// Positions are in pixels of the window, origin at the bottom-left corner, y up.
// The per-frame flags are cleared at the start of each frame's input step and set
// by the events of that frame. The backends hand out at most one transition (a
// press or a release) per frame, so a press is read where the finger went down and
// a quick tap is seen as a press in one frame and a release in the next. Applied
// by hand, a press and a release within one frame are both seen (pressed and
// released true, held false).

#include "platform/core/Vector3.h"

namespace engine {

// One thing a pointer did, with the position it did it at.
enum class PointerAction { DOWN, MOVE, UP };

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
    // Applies one action; true when it was a transition (a press or a release), after
    // which a backend keeps the rest of its events for the next frame.
    bool Apply(PointerAction action, Vector2 at) {
        switch (action) {
            case PointerAction::DOWN: Press(at); return true;
            case PointerAction::UP: Release(at); return true;
            case PointerAction::MOVE: Move(at); return false;
        }
        return false;
    }
};

}  // namespace engine
