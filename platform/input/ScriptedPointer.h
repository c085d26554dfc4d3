#pragma once
// ScriptedPointer: a pointer backend that replays a PointerScript (headless runs,
// tests, recorded sessions).
//
// An event is delivered in the first frame whose time reaches its time (within
// TIME_EPSILON, so an event at 0.05 s lands in frame 3 at 60 fps despite rounding),
// or, in a frame script, the first frame whose index reaches its frame. Events that
// fall into one frame are applied in file order.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/input/PointerBackend.h"
#include "platform/input/PointerScript.h"

namespace engine {

class ScriptedPointer : public PointerBackend {
public:
    static constexpr double TIME_EPSILON = 1e-6;       // seconds an event may be late and still count as due
    static constexpr size_t MAX_FILE_BYTES = 4 << 20;  // a script file larger than this is refused

    // Reads and parses the script at path (a regular file, MAX_FILE_BYTES at most),
    // replacing the current one and starting over. On failure returns false with error
    // "<path>:<line>: <reason>" (or "<path>: cannot open: <reason>"), and holds no
    // events. Never throws.
    bool Load(const std::string& path, std::string& error);
    // Same from text held in memory; sourceName leads the error messages.
    bool LoadString(std::string_view text, std::string& error, std::string_view sourceName = "<script>");

    void Poll(double time, int frame, PointerState& state) override;

    const PointerScript& Script() const { return script_; }
    // Number of events delivered so far.
    size_t Delivered() const { return next_; }
    // True once every event has been delivered.
    bool Finished() const { return next_ >= script_.events.size(); }

private:
    bool Due(const PointerEvent& event, double time, int frame) const;

    PointerScript script_;
    size_t next_ = 0;  // index of the first event not yet delivered
};

}  // namespace engine
