#pragma once
// Physics: the queries of the active scene's world, with hits that name collider components.

#include <span>

#include "platform/core/Geometry.h"
#include "platform/physics/Query.h"

namespace engine {

class Collider;
class Transform;

class Physics {
public:
    // Closest hit; false when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = MAX_QUERY_DISTANCE,
                        LayerMask layerMask = ALL_LAYERS);
    // Hits into `results` (at most its size); returns the count. Allocates nothing.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = MAX_QUERY_DISTANCE,
                               LayerMask layerMask = ALL_LAYERS);
    // Sphere swept along `direction`; colliders it overlaps at the start are not reported.
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = MAX_QUERY_DISTANCE,
                                  LayerMask layerMask = ALL_LAYERS);
    // The collider component a hit names, or nullptr when its object no longer exists.
    static Collider* ColliderOf(const RaycastHit& hit);
    static Transform* TransformOf(const RaycastHit& hit);
};

}  // namespace engine
