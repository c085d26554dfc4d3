/*
 * Forwards static queries to the PhysicsWorld of the active scene and turns hits back into
 * components. Each query looks the scene up afresh, so a scene switch takes effect on the next
 * one; with no active scene it reports no hits. Going from a hit to its collider uses the object
 * id in the hit and needs no active scene.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
PhysicsWorld* ActiveWorld() {
    Scene* s = Scene::Active();
    return s ? &s->Extension<PhysicsScene>().World() : nullptr;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    PhysicsWorld* w = ActiveWorld();
    // Without an active scene, `hit` is left as the caller passed it.
    return w && w->Raycast(ray, hit, maxDistance, layerMask);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, LayerMask layerMask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->RaycastNonAlloc(ray, results, maxDistance, layerMask) : 0;
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, LayerMask layerMask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->SphereCastNonAlloc(origin, radius, direction, results, maxDistance, layerMask) : 0;
}

Collider* Physics::ColliderOf(const RaycastHit& hit) { return PhysicsScene::ColliderOf(hit.userId); }

Transform* Physics::TransformOf(const RaycastHit& hit) {
    Collider* c = ColliderOf(hit);
    return c ? c->GetTransform() : nullptr;
}

}  // namespace engine
