#pragma once
// PointerScript: a recorded or hand-written pointer session, parsed from JSON lines.
//
// One event per line; blank lines and lines starting with '#' are ignored:
//   {"t": 1.25, "type": "down", "x": 540, "y": 900}
//   {"t": 1.30, "type": "move", "x": 560, "y": 880}
//   {"t": 1.40, "type": "up",   "x": 580, "y": 860}
//   {"t": 2.00, "type": "tap",  "x": 100, "y": 200}            down and up at once
//   {"t": 3.00, "type": "swipe", "from": [100, 500], "to": [900, 500], "duration": 0.25}
// x, y are pixels with the origin at the bottom-left; t is game time in seconds.
// A line with "space": "world" gives its points (x, y, or from and to) in world
// units on the plane z = 0 instead; they are turned into pixels through the camera
// of the frame that delivers them, so the line holds at any screen size:
//   {"t": 0.5, "type": "swipe", "space": "world", "from": [0, 3.2], "to": [0, 1.0], "duration": 0.3}
// "space": "pixels" is the default.
// A script may count frames instead: "frame": N in place of "t" on every line, and
// a swipe then takes "frames": F (its up comes F frames after its down). A swipe
// expands to a down at its start, evenly spaced moves (by default one per 1/60 s,
// or "moves": N; one per frame in a frame script) and an up at its end.
//
// Events must not go back in time, and must make sense for one pointer: no down
// while it is down, no up while it is up. Every error is one message
// "<source>:<line>: <reason>".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/input/PointerState.h"

namespace engine {

struct PointerEvent {
    using Kind = PointerAction;
    Kind kind = Kind::MOVE;
    double at = 0.0;     // seconds of game time, or the frame index in a frame script
    Vector2 position;    // pixels, origin bottom-left; world x, y on z = 0 when `world`
    bool world = false;  // position is in world units, mapped to pixels when delivered
    int line = 0;        // script line it came from (a swipe's events share one line)
};

struct PointerScript {
    static constexpr double SWIPE_MOVES_PER_SECOND = 60.0;  // default density of a timed swipe
    static constexpr int MAX_SWIPE_MOVES = 10000;           // guards against runaway expansions
    static constexpr size_t MAX_EVENTS = 200000;            // of a whole script, swipes expanded

    bool byFrame = false;              // events are timed by frame index instead of seconds
    std::vector<PointerEvent> events;  // in delivery order; times never decrease

    // Replaces this script by the parse of text. On failure, returns false, fills
    // error and leaves the script empty. sourceName (usually the file path) leads
    // every error message. Never throws.
    bool Parse(std::string_view text, std::string_view sourceName, std::string& error);
};

}  // namespace engine
