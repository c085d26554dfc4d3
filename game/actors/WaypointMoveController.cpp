/*
 * Builds one endless tween sequence at start, with a leg for each pair of neighbouring waypoints,
 * and leaves all later movement to the tweens. Without a target or a first waypoint it logs a
 * message and moves nothing.
 */
#include "game/actors/WaypointMoveController.h"

#include "platform/scene/GameObject.h"
#include "platform/services/DebugLog.h"
#include "platform/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(WaypointMoveController);

void WaypointMoveController::Fields(engine::FieldVisitor& v) {
    v("target", target);
    v("waypoints", waypoints, engine::Required());
    v("speedMultyply", speedMultyply, engine::Positive());
}

void WaypointMoveController::Start() {
    engine::Transform* t = target.Get();
    if (!t || waypoints.empty() || !waypoints.front()) {
        engine::Debug::Log("WaypointMoveController on " + GetGameObject()->Name() + ": no target or no waypoints");
        return;
    }
    t->SetPosition(waypoints.front()->Position());
    engine::Tween::SequenceHandle path = engine::Tween::NewSequence(*GetScene());
    // Writing i + 1 < size avoids subtracting from an unsigned size; a single waypoint gives no
    // legs.
    for (size_t i = 0; i + 1 < waypoints.size(); ++i) {
        const engine::Vector3 a = waypoints[i]->Position();
        const engine::Vector3 b = waypoints[i + 1]->Position();
        // Time is distance over speed, so 6 units at speed 2 take 3 s. The division relies on the
        // Positive rule in Fields.
        path.Append(engine::Tween::Move(*t, b, engine::Vector3::Distance(a, b) / speedMultyply));
    }
    path.SetLoops(-1);
}
