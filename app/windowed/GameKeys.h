#pragma once
// The desktop build's keys: R restarts the level as the restart button does
// (through that button's click, so the game counts one more failure); Esc quits
// (the loop then closes the session, which saves progress).

namespace engine {
class Scene;
}

namespace cutpath {

// Clicks the restart button of the screen that shows one: the game screen's
// restart, or the losing screen's retry. False when neither is shown.
bool PressRestart(engine::Scene& scene);

}  // namespace cutpath
