#pragma once
// One frame's window events, as the desktop loop and the page's loop both read
// them: the pointer backend gets every event, and what the loop must do next
// (quit, restart the level, follow a new drawable size) comes back.

#include "app/RunOptions.h"

namespace engine::gl {
class GlWindow;
}

namespace cutpath {

class SdlPointer;

// What the loop must do after the events of one frame.
struct LoopRequests {
    bool quit = false;     // the window was closed, or Esc
    bool restart = false;  // R
    bool resized = false;  // the drawable size may have changed
};

// Takes every pending SDL event; `pointer` (may be null: a scripted pointer) sees each one.
LoopRequests HandleWindowEvents(const engine::gl::GlWindow& window, SdlPointer* pointer);

// True once the --seconds / --frames the options ask for have run.
bool RunLimitReached(const RunOptions& options);

}  // namespace cutpath
