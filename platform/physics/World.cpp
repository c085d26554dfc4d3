// PhysicsWorld: construction, world settings, the layer matrix and stepping.

#include <algorithm>
#include <cassert>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/physics/WorldInternal.h"

namespace engine {
namespace {

constexpr Vector3 DEFAULT_GRAVITY{0.0f, -9.81f, 0.0f};

// Bullet's island manager keeps its step lists (the awake manifolds, one island's bodies) private and
// offers no way to size them. An explicit instantiation may name a private member (access is not
// checked there): PrivateMember hands the member's pointer to MemberOf(tag), so the world can reserve
// the lists up front like its other pools.
template <class Tag, typename Tag::Type MEMBER>
struct PrivateMember {
    friend typename Tag::Type MemberOf(Tag) { return MEMBER; }
};
struct IslandManifolds {
    using Type = btAlignedObjectArray<btPersistentManifold*> btSimulationIslandManager::*;
    friend Type MemberOf(IslandManifolds);
};
struct IslandBodies {
    using Type = btAlignedObjectArray<btCollisionObject*> btSimulationIslandManager::*;
    friend Type MemberOf(IslandBodies);
};
template struct PrivateMember<IslandManifolds, &btSimulationIslandManager::m_islandmanifold>;
template struct PrivateMember<IslandBodies, &btSimulationIslandManager::m_islandBodies>;

// Room in the island manager's lists: awake touching pairs in a step, and bodies in one island.
constexpr int ISLAND_MANIFOLDS_RESERVED = 256;
constexpr int ISLAND_BODIES_RESERVED = 64;

// Pair rules (see World.h): something must move, solids need a dynamic side.
bool PairInteracts(const ColliderRecord& a, const ColliderRecord& b) {
    if (!a.Moves() && !b.Moves()) return false;
    if (a.isTrigger || b.isTrigger) return true;
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Group is the collider's layer bit, mask the layers it meets: the layer matrix.
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    const ColliderRecord* ra = RecordOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const ColliderRecord* rb = RecordOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    assert(ra && rb && "every object in the Bullet world belongs to a collider");
    return PairInteracts(*ra, *rb);
}

ReservedSolver::ReservedSolver() {
    // One friction row per contact point (Bullet's default: one friction direction, no rolling friction).
    m_tmpSolverBodyPool.reserve(BODIES);
    m_tmpSolverContactConstraintPool.reserve(CONTACTS);
    m_tmpSolverContactFrictionConstraintPool.reserve(CONTACTS);
    m_tmpSolverNonContactConstraintPool.reserve(JOINTS);
    m_orderTmpConstraintPool.reserve(CONTACTS);
    m_orderFrictionConstraintPool.reserve(CONTACTS);
    m_orderNonContactConstraintPool.reserve(JOINTS);
    m_tmpConstraintSizesPool.reserve(JOINTS);
}

PhysicsWorld::Impl::Impl() {
    previousPairs.reserve(TRIGGER_EVENTS_RESERVED);
    currentPairs.reserve(TRIGGER_EVENTS_RESERVED);
    events.reserve(TRIGGER_EVENTS_RESERVED);
    pendingExits.reserve(TRIGGER_EVENTS_RESERVED);
    btSimulationIslandManager& islands = *world.getSimulationIslandManager();
    (islands.*MemberOf(IslandManifolds{})).reserve(ISLAND_MANIFOLDS_RESERVED);
    (islands.*MemberOf(IslandBodies{})).reserve(ISLAND_BODIES_RESERVED);
    // Each island goes to the solver by itself rather than gathered with others into a batch list (which
    // Bullet grows on the heap and keeps out of reach). Islands share no moving body, so solving them
    // one by one gives the same result.
    world.getSolverInfo().m_minimumSolverBatchSize = 1;
    world.setGravity(ToBt(DEFAULT_GRAVITY));
    // Only moving objects need fresh boxes each step; everything else updates its box
    // when it is placed.
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    dispatcher.setNearCallback(&Impl::NearCallback);
    for (LayerMask& mask : layerMasks) mask = ALL_LAYERS;
    queryObject.setCollisionShape(&querySphere);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    assert(impl_->characterCount == 0 && "destroy every CharacterMover before its PhysicsWorld");
    for (Impl::Slot& slot : impl_->slots) {
        if (slot.record) impl_->RemoveFromWorld(*slot.record);
    }
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (Impl::Slot& slot : impl_->slots) {
        if (slot.record && slot.record->motion == Motion::Dynamic) slot.record->body->activate(true);
    }
}

Vector3 PhysicsWorld::Gravity() const { return ToEngine(impl_->world.getGravity()); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    assert(IsLayer(a) && IsLayer(b) && "layer out of range");
    if (GetLayerCollision(a, b) == collide) return;
    if (collide) {
        impl_->layerMasks[a] |= LayerBit(b);
        impl_->layerMasks[b] |= LayerBit(a);
    } else {
        impl_->layerMasks[a] &= ~LayerBit(b);
        impl_->layerMasks[b] &= ~LayerBit(a);
    }
    // Bullet keeps existing pairs; re-adding the colliders of both layers rebuilds them.
    for (Impl::Slot& slot : impl_->slots) {
        ColliderRecord* record = slot.record.get();
        if (record && (record->layer == a || record->layer == b)) impl_->Refresh(*record);
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    assert(IsLayer(a) && IsLayer(b) && "layer out of range");
    return (impl_->layerMasks[a] & LayerBit(b)) != 0;
}

LayerMask PhysicsWorld::LayerCollisionMask(int layer) const {
    assert(IsLayer(layer) && "layer out of range");
    return impl_->layerMasks[layer];
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
bool PhysicsWorld::QueriesHitTriggers() const { return impl_->queriesHitTriggers; }

void PhysicsWorld::Step(float dt) {
    assert(dt > 0 && "a step needs a positive duration");
    impl_->NoteChanges();
    // No sub-stepping: exactly one step of dt.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->world.DropPredictiveContacts();
    impl_->CollectTriggerEvents();
}

void PhysicsWorld::StartAnew() {
    Impl& impl = *impl_;
    std::vector<ColliderRecord*> live;
    live.reserve(impl.slots.size());
    for (Impl::Slot& slot : impl.slots) {
        ColliderRecord* record = slot.record.get();
        if (!record) continue;
        if (record->inWorld) {
            impl.world.removeRigidBody(record->body.get());
            record->inWorld = false;
        }
        if (record->enabled) live.push_back(record);
    }
    // With no proxy left, Bullet's broadphase can reset its trees, stages and id counters (it is
    // made for this: a reproducible start); the solver restarts its own random sequence.
    impl.broadphase.resetPool(&impl.dispatcher);
    impl.solver.reset();
    std::sort(live.begin(), live.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    for (ColliderRecord* record : live) impl.AddToWorld(*record);
}

std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const { return impl_->events; }

}  // namespace engine
