#pragma once
// `cutpath screenshot --out FILE.png [options]`: plays the game without any display
// (SDL's offscreen video driver, Mesa's software GL through EGL) with the fixed
// headless frame time, as `cutpath run` does, and writes the frame at the asked
// game time as a PNG; for tests and bug reports.
//
// The frame kept is the first whose game time reaches --at (default 0: the first
// frame, in which the scene starts and the level loads); only that frame is drawn.
// Without --data-dir the run uses a fresh temporary data folder (removed after),
// so it starts from the first level and leaves the player's progress alone.

#include <optional>
#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace cutpath {

struct ScreenshotOptions {
    RunOptions run;   // scene, level, input, screen, data folder, events
    std::string out;  // the PNG to write
    double at = 0.0;  // game time in seconds of the frame to keep
};

// Parses the words after `screenshot`. False with a one-line error (--out missing,
// a bad --at, --seconds or --frames given, or any `run` option error).
bool ParseScreenshotOptions(const std::vector<std::string>& args, ScreenshotOptions& out, std::string& error);

// Returns the exit code: 0 written, 1 when a file, the scene or the offscreen GL
// cannot be opened or the PNG cannot be written, 2 for a bad command line.
int RunScreenshot(const std::vector<std::string>& args);

}  // namespace cutpath
