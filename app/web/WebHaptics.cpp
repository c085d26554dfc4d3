/*
 * Passes the length of a pulse's shape to the browser's vibration call; nothing else of the shape
 * is used.
 */
#include "app/web/WebHaptics.h"

#include <emscripten/emscripten.h>

namespace cutpath::web {

namespace {
// clang-format off
EM_JS(void, Vibrate, (int milliseconds), {
    if (typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
});
// clang-format on
}  // namespace

void WebHaptics::Pulse(engine::HapticPulse type) { Vibrate(engine::ShapeOf(type).milliseconds); }

}  // namespace cutpath::web
