#include "platform/input/ScriptedPointer.h"

#include "platform/core/TextFile.h"

namespace engine {

bool ScriptedPointer::Load(const std::string& path, std::string& error) {
    script_ = PointerScript();
    next_ = 0;
    std::string text, reason;
    if (!ReadTextFile(path, MAX_FILE_BYTES, text, reason)) {
        error = path + ": cannot open: " + reason;
        return false;
    }
    return script_.Parse(text, path, error);
}

bool ScriptedPointer::LoadString(std::string_view text, std::string& error, std::string_view sourceName) {
    next_ = 0;
    return script_.Parse(text, sourceName, error);
}

bool ScriptedPointer::Due(const PointerEvent& event, double time, int frame) const {
    return script_.byFrame ? frame >= event.at : time >= event.at - TIME_EPSILON;
}

void ScriptedPointer::Poll(double time, int frame, PointerState& state) {
    for (; next_ < script_.events.size() && Due(script_.events[next_], time, frame); ++next_) {
        const PointerEvent& event = script_.events[next_];
        switch (event.kind) {
            case PointerEvent::Kind::DOWN: state.Press(event.position); break;
            case PointerEvent::Kind::MOVE: state.Move(event.position); break;
            case PointerEvent::Kind::UP: state.Release(event.position); break;
        }
    }
}

}  // namespace engine
