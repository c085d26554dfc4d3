#pragma once
// WebGame: the game in a browser page, one frame per animation frame of the page
// (emscripten_set_main_loop); nothing blocks the browser's thread.
//
// The page turns its URL's query into the words of a command line (app/web/page.js):
//   play [options]   the default: the canvas with WebGL2, touch and mouse through SDL,
//                    sound through SDL's Web Audio output (heard once the first touch
//                    ends: browsers start a page's sound only after a gesture, and
//                    page.js resumes it then), the measured frame time as the game's
//                    delta time;
//   run [options]    `?headless=1`: no canvas; frames of the fixed frame time, several
//                    per animation frame, until --seconds (10 by default) or --frames.
// The options are those of `cutpath run` (--events, --level, --input, ...); with
// --events the game's event lines go to the console, one line per message. Saved data
// lives in /data, kept in the browser's IndexedDB (IdbfsSync).

#include <string>
#include <vector>

namespace cutpath::web {

// Opens the game and starts the page's frame loop. Returns an exit code (1: a file or
// the canvas could not be opened, 2: a bad option) when it cannot start; once the loop
// runs it does not return (the browser calls the frames).
int Start(const std::vector<std::string>& words);

}  // namespace cutpath::web

// Called by the page (exported from the module):
extern "C" {
// The tab was hidden (0) or shown again (1). Hidden, the frame loop stops and the game's clock
// with it; shown, the loop goes on and its next frame is one ordinary frame long (game time does
// not jump by the time away). Returns the game time in seconds (engine::Time::Now) at that moment.
double cutpath_page_visibility(int visible);
}
