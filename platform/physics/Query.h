#pragma once
// Results of the physics world's ray and sphere casts (see PhysicsWorld for the queries).

#include <cstdint>

#include "platform/core/Vector3.h"
#include "platform/physics/WorldTypes.h"

namespace engine {

// Longest distance a query looks; larger maximum distances (and infinity) are cut to it, so
// that hit distances keep millimetre precision in single-precision floats.
inline constexpr float MAX_QUERY_DISTANCE = 1000.0f;

// Where a ray or a swept sphere first touched one collider.
struct RaycastHit {
    Vector3 point;            // world contact point, on the collider's surface
    Vector3 normal;           // unit surface normal of the collider at `point`, facing the query
    float distance = 0.0f;    // distance travelled from the origin until contact, metres
    ColliderHandle collider;  // the collider hit
    uint64_t userId = 0;      // that collider's user id
};

}  // namespace engine
