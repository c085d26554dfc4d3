#include "platform/physics/Rigidbody.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody);

namespace {
// The world and handle of the body, or null when it is not in the world.
PhysicsWorld* WorldOf(const Rigidbody& rb, ColliderHandle& handle) {
    Collider* c = rb.BodyCollider();
    if (!c || c->Handle().IsNull() || !rb.GetScene()) return nullptr;
    PhysicsScene* ps = rb.GetScene()->FindExtension<PhysicsScene>();
    if (!ps || !ps->World().IsValid(c->Handle())) return nullptr;
    handle = c->Handle();
    return &ps->World();
}
}  // namespace

void Rigidbody::Fields(FieldVisitor& v) {
    v("mass", mass_, Positive());
    v("isKinematic", isKinematic_);
}

Collider* Rigidbody::BodyCollider() const { return GetComponent<Collider>(); }

void Rigidbody::OnEnable() {
    Collider* c = BodyCollider();
    if (!c) return;
    // A collider put in the world before this body existed is static: rebuild it as the body. One
    // built with this body already (a copy's collider wakes just before its body) is left as it is.
    ColliderHandle h;
    if (const PhysicsWorld* w = WorldOf(*this, h); w && w->GetMotion(h) != Motion::Static) return;
    c->Rebuild();
}

void Rigidbody::SetKinematic(bool on) {
    isKinematic_ = on;
    ColliderHandle h;
    if (PhysicsWorld* w = WorldOf(*this, h)) w->SetMotion(h, on ? Motion::Kinematic : Motion::Dynamic);
}

void Rigidbody::SetMass(float kg) {
    mass_ = kg;
    ColliderHandle h;
    if (PhysicsWorld* w = WorldOf(*this, h)) w->SetMass(h, kg);
}

Vector3 Rigidbody::Velocity() const {
    ColliderHandle h;
    const PhysicsWorld* w = WorldOf(*this, h);
    return w ? w->GetVelocity(h) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    ColliderHandle h;
    if (PhysicsWorld* w = WorldOf(*this, h)) w->SetVelocity(h, v);
}

Vector3 Rigidbody::AngularVelocity() const {
    ColliderHandle h;
    const PhysicsWorld* w = WorldOf(*this, h);
    return w ? w->GetAngularVelocity(h) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& av) {
    angularVelocity_ = av;
    ColliderHandle h;
    if (PhysicsWorld* w = WorldOf(*this, h)) w->SetAngularVelocity(h, av);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    ColliderHandle h;
    const PhysicsWorld* w = WorldOf(*this, h);
    return w ? w->GetCenterOfMass(h) : GetTransform()->Position();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
    ColliderHandle h;
    const PhysicsWorld* w = WorldOf(*this, h);
    return w ? w->GetPointVelocity(h, p) : velocity_;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    ColliderHandle h;
    if (PhysicsWorld* w = WorldOf(*this, h)) w->AddForce(h, force, mode);
}

}  // namespace engine
