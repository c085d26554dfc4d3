// PhysicsWorld: creating, changing and destroying colliders; how a record maps onto Bullet.

#include <algorithm>
#include <cassert>

#include "platform/physics/WorldInternal.h"

namespace engine {
namespace {

// Keeps each collider's record and its Bullet rigid body in agreement. Create fills a slot with
// both; setters that change how a collider collides write the record, then call Refresh, which
// takes the body out of the world, reapplies mass and flags, and adds it back if enabled. That
// round trip is needed because Bullet takes the layer bits and files the body by motion kind when
// it is added. Owner poses become body transforms in BodyTransform and come back through
// PosePosition, so a pose must be read before the shape or centre behind its offset changes.
constexpr int MOTION_FLAGS = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CHARACTER_OBJECT;
// Continuous collision starts when a body moves more than this share of its smallest
// extent in one step (a piece falling a few metres does), sweeping a sphere of the next
// share of it (about the inscribed sphere of a block) to stop at the first contact.
constexpr btScalar CCD_THRESHOLD_SHARE = 0.25f;
constexpr btScalar CCD_SPHERE_SHARE = 0.45f;

// Only asserts call this, so a build without them leaves it unused. NaN fails both comparisons and
// counts as out of range.
[[maybe_unused]] bool IsUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

int CollisionFlagsOf(const ColliderRecord& record, int current) {
    // Only the four flags decided here are cleared; others that Bullet keeps on the body survive.
    // Dynamic has no flag of its own: it is the absence of static and kinematic.
    int flags = current & ~MOTION_FLAGS;
    if (record.motion == Motion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (record.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (record.isCharacter) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
    if (record.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return flags;
}

// Mass, inertia, flags and continuous-collision settings for the record's motion.
void ApplyMotion(ColliderRecord& record) {
    btRigidBody& body = *record.body;
    const bool dynamic = record.motion == Motion::Dynamic;
    btVector3 inertia(0, 0, 0);
    if (dynamic) record.shape.shape->calculateLocalInertia(record.mass, inertia);
    body.setMassProps(dynamic ? record.mass : 0.0f, inertia);  // sets its own static flag: overridden next
    body.setCollisionFlags(CollisionFlagsOf(record, body.getCollisionFlags()));
    // Recomputes the world-space inverse inertia from the new local inertia and the body's current
    // rotation; the solver would otherwise go on using the old one.
    body.updateInertiaTensor();
    if (!dynamic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (dynamic) {
        btVector3 mn, mx;
        record.shape.shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 size = mx - mn;
        // The thinnest side decides, as that is the way a body tunnels soonest. A box of 1 x 2 x
        // 0.4 gets a threshold of 0.1 and a sphere radius of 0.18, just inside its half thickness
        // of 0.2.
        const btScalar smallest = std::min({size.x(), size.y(), size.z()});
        body.setCcdMotionThreshold(CCD_THRESHOLD_SHARE * smallest);
        body.setCcdSweptSphereRadius(CCD_SPHERE_SHARE * smallest);
    } else {
        // Zero switches Bullet's continuous collision off for the body, so a sphere radius left
        // from an earlier dynamic spell has no effect.
        body.setCcdMotionThreshold(0);
    }
}

}  // namespace

// --- Impl: records on Bullet -------------------------------------------------------------

btTransform PhysicsWorld::Impl::BodyTransform(const ColliderRecord& record, const Vector3& position,
                                              const Quaternion& rotation) {
    // The offset is turned by the rotation before it is added. With position (1, 0, 0), offset (0,
    // 1, 0) and a quarter turn about z, the offset becomes (-1, 0, 0) and the body sits at the
    // origin.
    const Quaternion q = rotation.Normalized();
    return btTransform(ToBt(q), ToBt(position + q * record.BodyOffset()));
}

// Undoes BodyTransform using the offset the record has now, so the answer is right only while the
// body was placed with that same offset.
Vector3 PhysicsWorld::Impl::PosePosition(const ColliderRecord& record) {
    const btTransform& t = record.body->getWorldTransform();
    return ToEngine(t.getOrigin() - t.getBasis() * ToBt(record.BodyOffset()));
}

void PhysicsWorld::Impl::Teleport(btRigidBody& body, const btTransform& transform) {
    body.setCenterOfMassTransform(transform);  // (keeps the old transform as previous for kinematic bodies)
    // Bullet derives a kinematic body's velocity from the gap between this transform and the
    // current one. Making them equal keeps a teleport from turning into a huge velocity.
    body.setInterpolationWorldTransform(transform);
}

// Walks every manifold in the world, so the cost grows with all touching pairs, not just this
// object's. A manifold can exist while only the boxes overlap, so close neighbours may be woken
// too.
void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* object) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (a != object && b != object) continue;
        btCollisionObject* other = const_cast<btCollisionObject*>(a == object ? b : a);
        other->activate();  // a no-op for static and kinematic objects
    }
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderRecord& record) {
    if (!record.inWorld) return;
    // Must precede the removal, which discards the manifolds that WakeTouching searches.
    WakeTouching(record.body.get());
    world.removeRigidBody(record.body.get());
    record.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(ColliderRecord& record) {
    btRigidBody& body = *record.body;
    // Bullet copies group and mask into the proxy here; later changes to the layer or the matrix
    // reach it only by removing and adding again.
    world.addRigidBody(&body, int(LayerBit(record.layer)), int(layerMasks[record.layer]));
    record.inWorld = true;
    // The state is forced because the ordinary setter refuses to leave DISABLE_DEACTIVATION, which
    // would keep a former kinematic body awake for good.
    if (record.motion == Motion::Dynamic) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    } else if (record.motion == Motion::Kinematic || record.isTrigger) {
        // Kinematic bodies must stay awake to carry their velocity; triggers stay awake so
        // that their pairs are tested even against sleeping bodies.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet skips a pair when both sides are inactive, so a sleeping body resting on static
        // ground costs no collision test.
        body.forceActivationState(ISLAND_SLEEPING);
    }
}

// Mass and flags are set while the body is out of the world, since adding uses them to sort the
// body and work out its gravity force. A disabled record is updated too and is ready when enabled.
// Neighbours wake as a side effect of the removal.
void PhysicsWorld::Impl::Refresh(ColliderRecord& record) {
    ++record.revision;
    RemoveFromWorld(record);
    ApplyMotion(record);
    if (record.enabled) AddToWorld(record);
}

ColliderHandle PhysicsWorld::Impl::Create(const ColliderDesc& desc, bool isCharacter) {
    assert(IsLayer(desc.layer) && "layer out of range");
    assert(desc.mass > 0 && "mass must be positive");
    assert(desc.friction >= 0 && IsUnitRange(desc.restitution) && IsUnitRange(desc.linearDamping) &&
           IsUnitRange(desc.angularDamping) && "material values out of range");
    assert((desc.shape.type != ShapeType::TriangleMesh || desc.motion == Motion::Static) &&
           "triangle meshes are for static colliders; use a convex hull for moving ones");
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    // Taken only after the possible emplace_back, which may move the slots.
    Slot& slot = slots[index];
    auto record = std::make_unique<ColliderRecord>();
    record->handle = {index, slot.generation};
    record->shape = BuildShape(desc.shape);
    record->motion = desc.motion;
    record->mass = desc.mass;
    record->center = desc.center;
    record->layer = desc.layer;
    record->isTrigger = desc.isTrigger;
    record->enabled = desc.enabled;
    record->isCharacter = isCharacter;
    record->userId = desc.userId;
    // Slots are reused, so their index says nothing about age; this ever-growing number gives the
    // creation order that StartAnew sorts by.
    record->serial = ++lastSerial;

    // Mass starts at zero and there is no motion state; the real mass and inertia arrive through
    // Refresh below.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, record->shape.shape.get());
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    record->body = std::make_unique<btRigidBody>(info);
    // The record lives on the heap, so this raw pointer stays good when ownership moves into the
    // slot and when the slot list grows.
    record->body->setUserPointer(record.get());
    Teleport(*record->body, BodyTransform(*record, desc.position, desc.rotation));

    slot.record = std::move(record);
    ++liveCount;
    Refresh(*slot.record);
    return slot.record->handle;
}

void PhysicsWorld::Impl::Destroy(ColliderHandle handle) {
    ColliderRecord& record = Get(handle);
    // The body leaves the world and the trigger pairs are dealt with while the record is still
    // alive; resetting the slot then frees both body and shape.
    RemoveFromWorld(record);
    ForgetTriggerPairs(record);
    Slot& slot = slots[handle.index];
    slot.record.reset();
    // The new generation makes old handles to this slot stale. Wrapping goes from UINT32_MAX to 1,
    // so the bump never yields 0.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    freeSlots.push_back(handle.index);
    --liveCount;
}

// --- Collider interface --------------------------------------------------------------------

ColliderHandle PhysicsWorld::CreateCollider(const ColliderDesc& desc) { return impl_->Create(desc, false); }

void PhysicsWorld::DestroyCollider(ColliderHandle collider) {
    assert(!impl_->Get(collider).isCharacter && "a mover's collider goes with its CharacterMover");
    impl_->Destroy(collider);
}

bool PhysicsWorld::IsValid(ColliderHandle collider) const { return impl_->IsValid(collider); }
int PhysicsWorld::ColliderCount() const { return impl_->liveCount; }

void PhysicsWorld::SetShape(ColliderHandle collider, const ShapeDesc& shape) {
    ColliderRecord& record = impl_->Get(collider);
    assert(!record.isCharacter && "a mover's capsule is fixed");
    assert((shape.type != ShapeType::TriangleMesh || record.motion == Motion::Static) &&
           "triangle meshes are for static colliders");
    // Read with the old shape still in place, because a new shape may have another centroid and so
    // another offset.
    const Vector3 position = Impl::PosePosition(record);
    const Quaternion rotation = GetRotation(collider);
    const btVector3 velocity = record.body->getLinearVelocity();
    const btVector3 angularVelocity = record.body->getAngularVelocity();
    // Contacts cached against the old shape go with the removal. Refresh later finds the body
    // already out and skips its own removal.
    impl_->RemoveFromWorld(record);
    BuiltShape built = BuildShape(shape);
    record.body->setCollisionShape(built.shape.get());
    record.shape = std::move(built);  // the old shape dies only now, after the body let go of it
    Impl::Teleport(*record.body, Impl::BodyTransform(record, position, rotation));
    impl_->Refresh(record);
    if (record.motion == Motion::Dynamic) {
        record.body->setLinearVelocity(velocity);
        record.body->setAngularVelocity(angularVelocity);
    }
}

void PhysicsWorld::SetLayer(ColliderHandle collider, int layer) {
    assert(IsLayer(layer) && "layer out of range");
    ColliderRecord& record = impl_->Get(collider);
    // An unchanged value returns early, sparing the contacts and sleeping neighbours that a
    // Refresh would disturb.
    if (record.layer == layer) return;
    record.layer = layer;
    impl_->Refresh(record);
}

int PhysicsWorld::GetLayer(ColliderHandle collider) const { return impl_->Get(collider).layer; }

void PhysicsWorld::SetTrigger(ColliderHandle collider, bool isTrigger) {
    ColliderRecord& record = impl_->Get(collider);
    assert(!record.isCharacter && "a mover is never a trigger");
    if (record.isTrigger == isTrigger) return;
    record.isTrigger = isTrigger;
    impl_->Refresh(record);
}

bool PhysicsWorld::IsTrigger(ColliderHandle collider) const { return impl_->Get(collider).isTrigger; }

void PhysicsWorld::SetUserId(ColliderHandle collider, uint64_t userId) { impl_->Get(collider).userId = userId; }
uint64_t PhysicsWorld::GetUserId(ColliderHandle collider) const { return impl_->Get(collider).userId; }

void PhysicsWorld::SetCenter(ColliderHandle collider, const Vector3& center) {
    ColliderRecord& record = impl_->Get(collider);
    assert(!record.isCharacter && "a mover's centre is fixed at creation");
    // The pose is read before the centre is written. If the offset rises from 0 to 1 with the body
    // at height 5, the pose stays at 5 and the body moves to 6; read afterwards, the pose would
    // come out as 4.
    const Vector3 position = Impl::PosePosition(record);
    const Quaternion rotation = GetRotation(collider);
    record.center = center;
    SetPose(collider, position, rotation);
}

Vector3 PhysicsWorld::GetCenter(ColliderHandle collider) const { return impl_->Get(collider).center; }

void PhysicsWorld::SetEnabled(ColliderHandle collider, bool enabled) {
    ColliderRecord& record = impl_->Get(collider);
    if (record.enabled == enabled) return;
    record.enabled = enabled;
    // Disabling removes the body and wakes what it touched; enabling adds it back, a dynamic one
    // awake.
    impl_->Refresh(record);
}

bool PhysicsWorld::IsEnabled(ColliderHandle collider) const { return impl_->Get(collider).enabled; }

Bounds PhysicsWorld::GetBounds(ColliderHandle collider) const {
    const ColliderRecord& record = impl_->Get(collider);
    const btTransform& t = record.body->getWorldTransform();
    btVector3 mn, mx;
    if (!record.shape.shape->isConvex()) {
        record.shape.shape->getAabb(t, mn, mx);
        return Bounds::FromMinMax(ToEngine(mn), ToEngine(mx));
    }
    // Bullet's own boxes of convex shapes are padded; the support points give the tight one.
    const auto& convex = static_cast<const btConvexShape&>(*record.shape.shape);
    for (int axis = 0; axis < 3; ++axis) {
        // A row of the rotation matrix is the world axis seen from the shape. For a box with half
        // extents (2, 1, 1) turned a quarter about z, row 0 is (0, -1, 0), whose support point
        // lands 1 from the centre along world x.
        const btVector3 local = t.getBasis().getRow(axis);  // world axis in the shape's frame
        mx[axis] = (t * convex.localGetSupportingVertex(local))[axis];
        mn[axis] = (t * convex.localGetSupportingVertex(-local))[axis];
    }
    return Bounds::FromMinMax(ToEngine(mn), ToEngine(mx));
}

}  // namespace engine
