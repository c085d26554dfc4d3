#pragma once
// Test components that log the pointer notifications they receive as "Object:event".

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/PointerHandlers.h"

namespace uitest {

inline std::vector<std::string>& PointerLog() {
    static std::vector<std::string> log;
    return log;
}

// Every log line of the current test, space-separated.
inline std::string JoinedPointerLog() {
    std::string out;
    for (const std::string& line : PointerLog()) out += (out.empty() ? "" : " ") + line;
    return out;
}

inline void LogPointer(const engine::Component& c, const char* event) {
    PointerLog().push_back(c.GetGameObject()->Name() + ":" + event);
}

// Handles all four notifications.
class PointerRecorder final : public engine::Behaviour,
                              public engine::PointerDownHandler,
                              public engine::PointerUpHandler,
                              public engine::PointerClickHandler,
                              public engine::PointerMoveHandler {
    ENGINE_COMPONENT(PointerRecorder)
public:
    void OnPointerDown() override { LogPointer(*this, "down"); }
    void OnPointerUp() override { LogPointer(*this, "up"); }
    void OnPointerClick() override { LogPointer(*this, "click"); }
    void OnPointerMove() override { LogPointer(*this, "move"); }
};

// Handles clicks only, as the game's buttons do.
class ClickRecorder final : public engine::Behaviour, public engine::PointerClickHandler {
    ENGINE_COMPONENT(ClickRecorder)
public:
    void OnPointerClick() override { LogPointer(*this, "click"); }
};

}  // namespace uitest
