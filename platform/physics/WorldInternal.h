#pragma once
// Private to platform/physics (includes Bullet): the Bullet objects behind PhysicsWorld and
// the record kept per collider. Only this folder's .cpp files include it.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/World.h"

namespace engine {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 ToEngine(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToEngine(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline bool IsLayer(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

// One collider: its Bullet body and shape plus the engine-side settings. Every collider is
// a btRigidBody (static ones with zero mass), so switching motion never rebuilds it.
// The body's user pointer points back here.
struct ColliderRecord {
    ColliderHandle handle;
    BuiltShape shape;  // owns the Bullet shape the body uses
    std::unique_ptr<btRigidBody> body;
    Motion motion = Motion::Static;
    float mass = 1.0f;  // kg, applied while dynamic
    Vector3 center;     // shape offset from the owner's pose
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    bool isCharacter = false;  // owned by a CharacterMover (kinematic capsule)
    bool inWorld = false;      // currently added to the Bullet world
    uint64_t userId = 0;
    uint64_t serial = 0;  // creation order among the world's colliders (1 for the first); never reused
    // Bumped whenever the record is applied to Bullet anew (shape, layer, motion, trigger or
    // enabled changed): with the slot, its generation and the transform it tells whether the
    // collider is still the one a query met earlier.
    uint32_t revision = 0;
    // The transform (basis rows, then origin) and revision the last step began with, and the
    // step at whose start either was found changed: what a trigger pair tested since has not moved.
    std::array<btScalar, 12> seenPose{};
    uint32_t seenRevision = 0;
    uintptr_t changedAtStep = 0;

    bool Moves() const { return motion != Motion::Static; }
    // Body origin (centre of mass) relative to the owner's pose, in the pose's frame.
    Vector3 BodyOffset() const { return center + shape.centroid; }
};

// A trigger and a collider inside it (its occupant), by slot, ordered by the colliders' creation
// (their serials): reports keep one order however slots were handed out and reused.
struct TriggerPair {
    uint64_t triggerSerial = 0;
    uint64_t occupantSerial = 0;
    uint32_t trigger = 0;   // slot index
    uint32_t occupant = 0;  // slot index

    friend bool operator<(const TriggerPair& a, const TriggerPair& b) {
        return a.triggerSerial != b.triggerSerial ? a.triggerSerial < b.triggerSerial
                                                  : a.occupantSerial < b.occupantSerial;
    }
    friend bool operator==(const TriggerPair& a, const TriggerPair& b) {
        return a.triggerSerial == b.triggerSerial && a.occupantSerial == b.occupantSerial;
    }
};

// Layer matrix and pair rules, applied to every broadphase pair.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Contact pools sized for a diorama (tens of bodies, a few hundred touching pairs at most) rather than
// Bullet's 4096 of each, which hold about 4 MB per world; past the pool Bullet takes from the heap.
constexpr int CONTACT_POOL_SIZE = 512;  // manifolds, and collision algorithms, each
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = CONTACT_POOL_SIZE;
    info.m_defaultMaxCollisionAlgorithmPoolSize = CONTACT_POOL_SIZE;
    return info;
}

// Bullet's pair cache with its room for broadphase pairs (boxes that overlap) reserved up front, so
// that bodies coming together mid-level find the room there. The cache's hash table must be as
// large as its pair array's capacity (a power of two: its mask); Bullet grows both together only
// when the array grows, so both are sized here, while the cache is still empty.
struct ReservedPairCache final : btHashedOverlappingPairCache {
    static constexpr int PAIRS = 1024;  // a diorama's static and moving boxes overlap in a few hundred pairs
    ReservedPairCache() {
        getOverlappingPairArray().reserve(PAIRS);
        m_hashTable.resize(PAIRS);
        m_next.resize(PAIRS);
        for (int i = 0; i < PAIRS; ++i) m_hashTable[i] = m_next[i] = BT_NULL_PAIR;
    }
};

// Bullet's constraint solver with its scratch pools (the bodies, contacts and friction rows of one
// solved group of islands) reserved at construction rather than grown the first time the pieces of a
// cut pile up. The pools only grow; each step refills them within their room. The shipped levels
// need at most 7 bodies and 47 contact points in a group; the room is about 90 KB per world.
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    static constexpr int BODIES = 32;     // bodies of one group, Bullet's fixed body included
    static constexpr int CONTACTS = 256;  // contact points of one group (up to 4 per touching pair)
    static constexpr int JOINTS = 16;     // non-contact constraint rows (the game makes none)
    ReservedSolver();
};

// Bullet's world, with the predictive contacts of its last step (the manifolds it makes for
// fast bodies with continuous collision) droppable. Bullet keeps them in the dispatcher until
// its next step and does not drop those of a body removed meanwhile, so a removed body would
// stay named by them; they are dropped after every step instead (the next step makes its own).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void DropPredictiveContacts() { releasePredictiveContacts(); }
};

// Bullet's dispatcher, counting the world's steps for the pair step (NearCallback).
// Its list of live manifolds has room for the whole manifold pool from the start, so that a new
// touching pair (or a query's passing one) never grows it mid-level.
struct StepDispatcher : btCollisionDispatcher {
    explicit StepDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
        m_manifoldsPtr.reserve(CONTACT_POOL_SIZE);
    }
    uintptr_t step = 0;  // steps begun; pairs note the step they were last tested in (in a pointer's room)
};

struct PhysicsWorld::Impl {
    struct Slot {
        uint32_t generation = 1;                 // bumped when the collider dies; never 0
        std::unique_ptr<ColliderRecord> record;  // null while the slot is free
    };

    btDefaultCollisionConfiguration configuration{PoolSizes()};
    StepDispatcher dispatcher{&configuration};
    ReservedPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};  // does not own the cache
    ReservedSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter pairFilter;

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;  // reused last-freed first
    int liveCount = 0;
    uint64_t lastSerial = 0;  // of the newest collider
    int characterCount = 0;  // live CharacterMovers; must be 0 when the world dies
    LayerMask layerMasks[LAYER_COUNT];
    bool queriesHitTriggers = true;

    // Trigger bookkeeping: the overlapping pairs of the last step and of this one, sorted.
    std::vector<TriggerPair> previousPairs;
    std::vector<TriggerPair> currentPairs;
    std::vector<TriggerEvent> events;        // reports of the last step
    std::vector<TriggerEvent> pendingExits;  // from destructions since the last step

    // Sphere used by sphere casts to test overlap at the start; never in the world.
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;

    Impl();

    ColliderRecord& Get(ColliderHandle handle) {
        assert(IsValid(handle) && "stale or null collider handle");
        return *slots[handle.index].record;
    }
    const ColliderRecord& Get(ColliderHandle handle) const {
        assert(IsValid(handle) && "stale or null collider handle");
        return *slots[handle.index].record;
    }
    bool IsValid(ColliderHandle handle) const {
        return !handle.IsNull() && handle.index < slots.size() && slots[handle.index].generation == handle.generation &&
               slots[handle.index].record != nullptr;
    }
    ColliderRecord* RecordAt(uint32_t index) const { return slots[index].record.get(); }

    ColliderHandle Create(const ColliderDesc& desc, bool isCharacter);
    void Destroy(ColliderHandle handle);

    // Re-applies a record's motion, trigger flag, layer and enabled state to Bullet (the
    // body leaves the world and comes back); wakes whatever touched it.
    void Refresh(ColliderRecord& record);
    void RemoveFromWorld(ColliderRecord& record);
    void AddToWorld(ColliderRecord& record);
    // Wakes the dynamic bodies that have contacts with `object`.
    void WakeTouching(const btCollisionObject* object);

    // Body transform for an owner pose, and the owner pose of the body's transform.
    static btTransform BodyTransform(const ColliderRecord& record, const Vector3& position, const Quaternion& rotation);
    static Vector3 PosePosition(const ColliderRecord& record);
    // Places a body with no velocity coming of it (current and previous transform jump).
    static void Teleport(btRigidBody& body, const btTransform& transform);

    // Whether a query with `mask` may report the collider of this Bullet object.
    bool QuerySees(const btCollisionObject* object, LayerMask mask) const;
    // True when a sphere at `center` overlaps `object` (shape against shape).
    bool SphereOverlaps(const btCollisionObject* object, const btVector3& center, btScalar radius);

    // At the start of a step: notes which colliders moved or changed since the last one.
    void NoteChanges();
    void CollectTriggerEvents();
    void ForgetTriggerPairs(const ColliderRecord& record);  // at destruction: queue exits
    // The dispatcher's pair step: Bullet's own, except for trigger pairs whose outcome cannot have
    // changed (a fixed trigger and a body asleep in it; neither side moved since the last test).
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

inline ColliderRecord* RecordOf(const btCollisionObject* object) {
    return static_cast<ColliderRecord*>(object->getUserPointer());
}

// A hit normal from a Bullet query callback, in world space.
inline btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool normalInWorldSpace) {
    return normalInWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

}  // namespace engine
