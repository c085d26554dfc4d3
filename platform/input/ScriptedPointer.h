#pragma once
// ScriptedPointer: a pointer backend that replays a PointerScript (headless runs,
// tests, recorded sessions).
//
// An event is delivered in the first frame whose time reaches its time (within
// TIME_EPSILON, so an event at 0.05 s lands in frame 3 at 60 fps despite rounding),
// or, in a frame script, the first frame whose index reaches its frame. Due events
// are applied in file order, at most one press or release per frame: the moves before
// it and the transition itself; the rest wait for the next frames (a tap is a press
// in one frame and a release in the next, the press at its own position).
//
// Positions are pixels of the screen the script was written for (SetScriptScreen);
// when the screen the game draws on has another size (a window the desktop made
// smaller, a high-DPI drawable), they are scaled to it, so that on a screen of the
// same shape they point at the same places.
//
// Events of world lines ("space": "world") are mapped to pixels of the screen when
// they are delivered, by the world-to-screen mapping the runner installs (the main
// camera of that frame). Without a mapping, or when it cannot map the point (no
// camera, the point behind it), the event keeps the pointer's last position and is
// counted in Unmapped().

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/input/PointerBackend.h"
#include "platform/input/PointerScript.h"

namespace engine {

class ScriptedPointer : public PointerBackend {
public:
    static constexpr double TIME_EPSILON = 1e-6;       // seconds an event may be late and still count as due
    static constexpr size_t MAX_FILE_BYTES = 4 << 20;  // a script file larger than this is refused

    // World point (on z = 0) to pixels, origin bottom-left; false when it cannot be mapped now.
    using WorldToScreen = std::function<bool(const Vector3& world, Vector2& pixels)>;

    // Reads and parses the script at path (a regular file, MAX_FILE_BYTES at most),
    // replacing the current one and starting over. On failure returns false with error
    // "<path>:<line>: <reason>" (or "<path>: cannot open: <reason>"), and holds no
    // events. Never throws.
    bool Load(const std::string& path, std::string& error);
    // Same from text held in memory; sourceName leads the error messages.
    bool LoadString(std::string_view text, std::string& error, std::string_view sourceName = "<script>");

    // The screen size in pixels the script's positions refer to; 0 x 0 (the default):
    // positions are used as they are, whatever the screen.
    void SetScriptScreen(int width, int height);

    void Poll(double time, int frame, PointerState& state) override;

    // Installs the mapping of world lines' points; null removes it.
    void SetWorldToScreen(WorldToScreen map) { worldToScreen_ = std::move(map); }

    const PointerScript& Script() const { return script_; }
    // Number of events delivered so far.
    size_t Delivered() const { return next_; }
    // True once every event has been delivered.
    bool Finished() const { return next_ >= script_.events.size(); }
    // Number of world events delivered at the last position because they could not be mapped.
    size_t Unmapped() const { return unmapped_; }

private:
    bool Due(const PointerEvent& event, double time, int frame) const;
    // Script pixels to pixels of engine::Screen.
    Vector2 ToScreen(Vector2 scriptPixels) const;
    // Where the event happens on the screen now: its pixels scaled, or its world point mapped.
    Vector2 ScreenPosition(const PointerEvent& event, const PointerState& state);

    PointerScript script_;
    size_t next_ = 0;       // index of the first event not yet delivered
    Vector2 scriptScreen_;  // pixels; zero: positions used as they are
    WorldToScreen worldToScreen_;
    size_t unmapped_ = 0;
};

}  // namespace engine
