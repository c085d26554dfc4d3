#pragma once
// WaypointMoveController: sends a target along its waypoints forever at one speed
// (restart loops: back at the first waypoint at the start of each loop).

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

class WaypointMoveController : public engine::Behaviour {
    ENGINE_COMPONENT(WaypointMoveController)
public:
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Transform> target;                  // the object that moves
    std::vector<engine::Ref<engine::Transform>> waypoints;  // the path; positions at start count
    float speedMultyply = 1.0f;                             // units per second on every leg
};
