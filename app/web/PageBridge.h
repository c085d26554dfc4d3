#pragma once
// PageBridge: what the game tells the page around it (app/web/page.js), and what
// the page may ask of the game. The page's side is window.cutpath (see page.js).

#include <string>

namespace cutpath::web {

// The canvas's size in CSS pixels as the page laid it out (the window size SDL is given).
struct CssSize {
    int width = 0;
    int height = 0;
};
CssSize CanvasCssSize();

// The first frame is about to run: the page hides its loading screen.
void NotifyStarted();
// The frame loop has ended (the run's limit, or a quit) with this exit code.
void NotifyFinished(int code);
// How long the frame's phases took, in milliseconds: the window's events (SDL's queue, the
// pointer), the scene's frame (update, physics, UI and its drawing calls) and the buffer swap.
// The page's frame meter shows them (?fps=1).
void NotifyFramePhases(double eventsMs, double sceneMs, double swapMs);
// The game cannot start: the page shows `what` in place of the game.
void ShowFailure(const std::string& what);

}  // namespace cutpath::web

// Called by the page (exported from the module):
extern "C" {
// The page is being hidden or closed: pending settings are saved (and go on to IndexedDB).
void cutpath_page_hidden();
// Screen point of the first active object named `name`, in drawable pixels with the origin at
// the bottom left: a UI element's own position, a world object's through the main camera.
// Returns 0 (and leaves xy) when there is no such object. Read-only: for tests that touch the
// page where the game shows something.
int cutpath_screen_point(const char* name, float* xy);
// The screen rectangle of the first active UI element named `name` (its RectTransform's world
// corners), in drawable pixels with the origin at the bottom left: x, y of its lower left corner,
// then width and height, into xywh[0..3]. Returns 0 (and leaves xywh) when there is no such UI
// element. Read-only, for tests (touch targets' sizes).
int cutpath_screen_rect(const char* name, float* xywh);
}
