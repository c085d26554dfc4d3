// PhysicsWorld queries: ray casts and sphere casts on Bullet's broadphase and narrow phase.
// Callbacks live on the stack and write straight into the caller's storage: no allocation.

#include <algorithm>
#include <cassert>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/WorldInternal.h"

namespace engine {
namespace {

// A sphere cast's start overlaps a collider when the sphere sinks deeper than this (metres);
// a sphere merely touching a surface may still report it at distance 0.
constexpr btScalar START_OVERLAP_DEPTH = 1e-4f;

float QueryLength(float maxDistance) { return std::min(maxDistance, MAX_QUERY_DISTANCE); }

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal, float distance) {
    const ColliderRecord& record = *RecordOf(object);
    return {ToEngine(point), ToEngine(normal.normalized()), distance, record.handle, record.userId};
}

// The caller's result buffer: one hit per collider (its nearest), extra colliders dropped.
class HitBuffer {
public:
    explicit HitBuffer(std::span<RaycastHit> out) : out_(out) {}
    void Add(const RaycastHit& hit) {
        for (size_t i = 0; i < count_; ++i) {
            if (out_[i].collider != hit.collider) continue;
            if (hit.distance < out_[i].distance) out_[i] = hit;
            return;
        }
        if (count_ < out_.size()) out_[count_++] = hit;
    }
    int Count() const { return int(count_); }

private:
    std::span<RaycastHit> out_;
    size_t count_ = 0;
};

// Ray results that enter a surface from outside: either the closest one or all of them.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, float length,
                 LayerMask mask, RaycastHit* closest, HitBuffer* all)
        : impl_(impl), from_(from), to_(to), length_(length), mask_(mask), closest_(closest), all_(all) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!impl_.QuerySees(object, mask_)) return false;
        // A collider holding the origin is one the ray would only leave.
        return !RecordOf(object)->shape.ContainsPoint(object->getWorldTransform().invXform(from_));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        const btVector3 normal = WorldNormal(object, result.m_hitNormalLocal, normalInWorldSpace);
        if (normal.dot(to_ - from_) >= 0) return m_closestHitFraction;  // leaving, not entering
        const btScalar fraction = result.m_hitFraction;
        const RaycastHit hit = MakeHit(object, from_.lerp(to_, fraction), normal, fraction * length_);
        if (closest_) {
            m_closestHitFraction = fraction;
            m_collisionObject = object;
            *closest_ = hit;
        } else {
            all_->Add(hit);
        }
        return fraction;  // farther triangles of the same mesh need no test
    }

private:
    const PhysicsWorld::Impl& impl_;
    btVector3 from_, to_;
    float length_;
    LayerMask mask_;
    RaycastHit* closest_;  // set for the closest-hit query
    HitBuffer* all_;       // set for the all-hits query
};

// Sphere-sweep results, skipping colliders the sphere overlaps where it starts.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(PhysicsWorld::Impl& impl, const btVector3& origin, btScalar radius, float length, LayerMask mask,
                   HitBuffer& out)
        : impl_(impl), origin_(origin), radius_(radius), length_(length), mask_(mask), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl_.QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        // A mesh reports triangle after triangle of one object: test its start overlap once.
        if (object != lastObject_) {
            lastObject_ = object;
            lastOverlaps_ = impl_.SphereOverlaps(object, origin_, radius_);
        }
        if (lastOverlaps_) return m_closestHitFraction;
        const btVector3 normal = WorldNormal(object, result.m_hitNormalLocal, normalInWorldSpace);
        out_.Add(MakeHit(object, result.m_hitPointLocal, normal, result.m_hitFraction * length_));
        return result.m_hitFraction;
    }

private:
    PhysicsWorld::Impl& impl_;
    btVector3 origin_;
    btScalar radius_;
    float length_;
    LayerMask mask_;
    HitBuffer& out_;
    const btCollisionObject* lastObject_ = nullptr;
    bool lastOverlaps_ = false;
};

// Records whether any contact point sinks deeper than START_OVERLAP_DEPTH.
struct OverlapProbe : btCollisionWorld::ContactResultCallback {
    bool overlaps = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < -START_OVERLAP_DEPTH) overlaps = true;
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::Impl::QuerySees(const btCollisionObject* object, LayerMask mask) const {
    const ColliderRecord& record = *RecordOf(object);
    return (LayerBit(record.layer) & mask) != 0 && (!record.isTrigger || queriesHitTriggers);
}

bool PhysicsWorld::Impl::SphereOverlaps(const btCollisionObject* object, const btVector3& center, btScalar radius) {
    querySphere.setUnscaledRadius(radius);
    queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    OverlapProbe probe;
    world.contactPairTest(&queryObject, const_cast<btCollisionObject*>(object), probe);
    return probe.overlaps;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) const {
    assert(ray.direction.SqrMagnitude() > 0.5f && "a ray needs a unit direction");
    const float length = QueryLength(maxDistance);
    if (!(length > 0)) return false;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = from + ToBt(ray.direction) * length;
    RaycastHit closest;
    RayCollector collector(*impl_, from, to, length, layerMask, &closest, nullptr);
    impl_->world.rayTest(from, to, collector);
    if (!collector.hasHit()) return false;
    hit = closest;
    return true;
}

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                                  LayerMask layerMask) const {
    assert(ray.direction.SqrMagnitude() > 0.5f && "a ray needs a unit direction");
    const float length = QueryLength(maxDistance);
    if (!(length > 0) || results.empty()) return 0;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = from + ToBt(ray.direction) * length;
    HitBuffer buffer(results);
    RayCollector collector(*impl_, from, to, length, layerMask, nullptr, &buffer);
    impl_->world.rayTest(from, to, collector);
    return buffer.Count();
}

int PhysicsWorld::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                     std::span<RaycastHit> results, float maxDistance, LayerMask layerMask) const {
    assert(radius > 0 && "a sphere cast needs a positive radius");
    const Vector3 unit = direction.Normalized();
    assert(unit != Vector3::Zero() && "a sphere cast needs a direction");
    const float length = QueryLength(maxDistance);
    if (!(length > 0) || results.empty()) return 0;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + ToBt(unit) * length;
    HitBuffer buffer(results);
    SweepCollector collector(*impl_, from, radius, length, layerMask, buffer);
    impl_->querySphere.setUnscaledRadius(radius);
    impl_->world.convexSweepTest(&impl_->querySphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), collector);
    return buffer.Count();
}

}  // namespace engine
