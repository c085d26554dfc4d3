// PhysicsWorld: poses, motion kinds, mass, velocities and forces.

#include <cassert>

#include "platform/physics/WorldInternal.h"

namespace engine {

// Moves the body without sweeping or gaining speed, and works in every state: a disabled collider
// only stores the transform, while one in the world also gets a new box and wakes what it touched.
void PhysicsWorld::SetPose(ColliderHandle collider, const Vector3& position, const Quaternion& rotation) {
    ColliderRecord& record = impl_->Get(collider);
    assert(!record.isCharacter && "move a character through its CharacterMover");
    btRigidBody& body = *record.body;
    Impl::Teleport(body, Impl::BodyTransform(record, position, rotation));
    if (!record.inWorld) return;
    // Forced box updates are off in this world, so a static or sleeping collider would keep its
    // old box in the broadphase without this call.
    impl_->world.updateSingleAabb(&body);
    // A body resting on the moved collider would otherwise stay asleep, hanging where its support
    // used to be.
    impl_->WakeTouching(&body);
    if (record.motion == Motion::Dynamic) body.activate(true);
}

// A target 0.1 m away with a 0.02 s step gives the body 5 m/s. Calling it twice before a Step
// keeps the last target, since the previous transform is left alone.
void PhysicsWorld::MoveKinematic(ColliderHandle collider, const Vector3& position, const Quaternion& rotation) {
    ColliderRecord& record = impl_->Get(collider);
    assert(record.motion == Motion::Kinematic && !record.isCharacter && "MoveKinematic is for kinematic bodies");
    // Only the current transform moves: the next Step derives the velocity from the
    // previous one and hands it to the contact solver.
    record.body->setWorldTransform(Impl::BodyTransform(record, position, rotation));
    if (record.inWorld) impl_->world.updateSingleAabb(record.body.get());
}

Vector3 PhysicsWorld::GetPosition(ColliderHandle collider) const { return Impl::PosePosition(impl_->Get(collider)); }

// No offset to undo here: owner and body differ by a translation only. The value comes back from a
// rotation matrix, so its sign may differ from the quaternion passed in.
Quaternion PhysicsWorld::GetRotation(ColliderHandle collider) const {
    return ToEngine(impl_->Get(collider).body->getWorldTransform().getRotation());
}

void PhysicsWorld::SetMotion(ColliderHandle collider, Motion motion) {
    ColliderRecord& record = impl_->Get(collider);
    assert(!record.isCharacter && "a mover stays kinematic");
    assert((record.shape.type != ShapeType::TriangleMesh || motion == Motion::Static) &&
           "triangle meshes are for static colliders");
    // Refresh drops contacts and wakes neighbours, so an unchanged kind must not reach it.
    if (record.motion == motion) return;
    record.motion = motion;
    impl_->Refresh(record);
}

Motion PhysicsWorld::GetMotion(ColliderHandle collider) const { return impl_->Get(collider).motion; }

void PhysicsWorld::SetMass(ColliderHandle collider, float mass) {
    assert(mass > 0 && "mass must be positive");
    ColliderRecord& record = impl_->Get(collider);
    record.mass = mass;
    // The stored mass is enough for other kinds: ApplyMotion reads it when the collider turns
    // dynamic.
    if (record.motion != Motion::Dynamic) return;
    btVector3 inertia;
    record.shape.shape->calculateLocalInertia(mass, inertia);
    record.body->setMassProps(mass, inertia);
    // setMassProps stores the inertia in body axes only; this rebuilds the world-space tensor that
    // the solver uses.
    record.body->updateInertiaTensor();
    record.body->activate(true);
}

float PhysicsWorld::GetMass(ColliderHandle collider) const { return impl_->Get(collider).mass; }

Vector3 PhysicsWorld::GetVelocity(ColliderHandle collider) const {
    return ToEngine(impl_->Get(collider).body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(ColliderHandle collider, const Vector3& velocity) {
    ColliderRecord& record = impl_->Get(collider);
    if (record.motion != Motion::Dynamic) return;
    record.body->setLinearVelocity(ToBt(velocity));
    record.body->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(ColliderHandle collider) const {
    return ToEngine(impl_->Get(collider).body->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(ColliderHandle collider, const Vector3& angularVelocity) {
    ColliderRecord& record = impl_->Get(collider);
    if (record.motion != Motion::Dynamic) return;
    record.body->setAngularVelocity(ToBt(angularVelocity));
    record.body->activate(true);
}

// Adds the spin part, angular velocity cross offset, to the linear velocity. The offset is in
// world axes: spinning at 2 rad/s about y, a point 3 m along x from the centre gains 6 m/s along
// -z.
Vector3 PhysicsWorld::GetPointVelocity(ColliderHandle collider, const Vector3& worldPoint) const {
    const btRigidBody& body = *impl_->Get(collider).body;
    return ToEngine(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

Vector3 PhysicsWorld::GetCenterOfMass(ColliderHandle collider) const {
    return ToEngine(impl_->Get(collider).body->getCenterOfMassPosition());
}

// Force and Acceleration add up until the next Step consumes them; the other two change the
// velocity at once. For a value of 10 on a 2 kg body and a 0.02 s step, the speed gained is 0.1,
// 0.2, 5 and 10 m/s in the order of the cases, before damping.
void PhysicsWorld::AddForce(ColliderHandle collider, const Vector3& force, ForceMode mode) {
    ColliderRecord& record = impl_->Get(collider);
    if (record.motion != Motion::Dynamic) return;
    btRigidBody& body = *record.body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        case ForceMode::Acceleration: body.applyCentralForce(f * record.mass); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f); break;
    }
    body.activate(true);
}

bool PhysicsWorld::IsSleeping(ColliderHandle collider) const {
    const ColliderRecord& record = impl_->Get(collider);
    return record.motion == Motion::Dynamic && record.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(ColliderHandle collider) {
    ColliderRecord& record = impl_->Get(collider);
    // The motion check matters because activate(true) would force even a static body awake.
    if (record.motion == Motion::Dynamic) record.body->activate(true);
}

}  // namespace engine
