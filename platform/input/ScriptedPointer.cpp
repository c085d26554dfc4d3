/*
 * Keeps a cursor, next_, into the parsed events and feeds those that have come due to the caller's
 * PointerState. Poll asks Due about the event at the cursor, then ScreenPosition for its place on
 * the current screen. Loading resets the cursor and the unmapped count but leaves the script
 * screen and the world mapping as they were.
 */
#include "platform/input/ScriptedPointer.h"

#include "platform/core/WholeFile.h"

#include "platform/core/Screen.h"

namespace engine {

bool ScriptedPointer::Load(const std::string& path, std::string& error) {
    // Emptied up front because a failed read returns before Parse gets to replace the old script.
    script_ = PointerScript();
    next_ = 0;
    unmapped_ = 0;
    std::string text, reason;
    if (!ReadRegularFile(path, MAX_FILE_BYTES, text, reason)) {
        error = path + ": cannot open: " + reason;
        return false;
    }
    return script_.Parse(text, path, error);
}

bool ScriptedPointer::LoadString(std::string_view text, std::string& error, std::string_view sourceName) {
    next_ = 0;
    unmapped_ = 0;
    return script_.Parse(text, sourceName, error);
}

bool ScriptedPointer::Due(const PointerEvent& event, double time, int frame) const {
    return script_.byFrame ? frame >= event.at : time >= event.at - TIME_EPSILON;
}

void ScriptedPointer::SetScriptScreen(int width, int height) {
    scriptScreen_ = {static_cast<float>(width), static_cast<float>(height)};
}

Vector2 ScriptedPointer::ToScreen(Vector2 scriptPixels) const {
    if (scriptScreen_.x <= 0.0f || scriptScreen_.y <= 0.0f) return scriptPixels;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w == scriptScreen_.x && h == scriptScreen_.y) return scriptPixels;
    // The axes scale separately: (200, 100) written for 1000 x 500 becomes (100, 100) on 500 x
    // 500.
    return {scriptPixels.x * w / scriptScreen_.x, scriptPixels.y * h / scriptScreen_.y};
}

Vector2 ScriptedPointer::ScreenPosition(const PointerEvent& event, const PointerState& state) {
    if (!event.world) return ToScreen(event.position);
    Vector2 pixels;
    if (worldToScreen_ && worldToScreen_(Vector3(event.position.x, event.position.y, 0.0f), pixels)) return pixels;
    ++unmapped_;
    return state.position;
}

// Due events in file order up to and including the first press or release; what is
// left stays due and goes out in the frames after, one transition each.
void ScriptedPointer::Poll(double time, int frame, PointerState& state) {
    while (next_ < script_.events.size() && Due(script_.events[next_], time, frame)) {
        const PointerEvent& event = script_.events[next_++];
        // ScreenPosition runs before Apply changes the state, so an unmapped event falls back to
        // where the previous event, perhaps from this same call, left the pointer.
        if (state.Apply(event.kind, ScreenPosition(event, state))) break;
    }
}

}  // namespace engine
