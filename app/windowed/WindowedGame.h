#pragma once
// The windowed game: `cutpath` with no words, or `cutpath play [options]`.
//
// Opens a resizable portrait window that fits the desktop (or --screen WxH window
// units; with --input and no --screen, the 1080x1920 that scripts are written for,
// as `cutpath run` plays them), plays the main scene with the mouse or a touch
// screen as the pointer (or a --input script, its pixels scaled to the drawable
// when the window came out another size), keeps frames at the target frame rate with the measured
// frame time as the game's delta time, and follows the window's drawable size.
// R restarts the level through the restart button, Esc or closing the window
// quits; progress is saved on the way out. --seconds / --frames end the game
// after that much game time (scripted sessions, benchmarks), --events prints the
// game's events on stdout as `cutpath run` does.

#include <string>
#include <vector>

namespace cutpath {

// Returns the process exit code: 0 after a normal quit, 1 when the window or a
// file cannot be opened, 2 for a bad command line.
int PlayWindowed(const std::vector<std::string>& args);

}  // namespace cutpath
