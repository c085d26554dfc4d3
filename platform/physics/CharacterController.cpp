/*
 * Keeps a CharacterMover alive while the component is enabled in a scene, built from the fields
 * and the transform's world scale. Move first carries an outside change of the transform to the
 * capsule, then sweeps, then writes the result back. lastPosition_ is what tells outside changes
 * from the controller's own.
 */
#include "platform/physics/CharacterController.h"

#include <cmath>

#include "platform/physics/PhysicsScene.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterController);

CharacterController::~CharacterController() = default;

namespace {
constexpr float MIN_SIZE = 1e-4f;  // the smallest capsule radius, in world units
}  // namespace

void CharacterController::Fields(FieldVisitor& v) {
    v("radius", radius_, Positive());
    v("height", height_, AtLeast(0));
    v("center", center_);
    v("stepOffset", stepOffset_, AtLeast(0));
    v("slopeLimit", slopeLimit_, InRange(0, 90));
    v("skinWidth", skinWidth_, Positive());
}

void CharacterController::OnEnable() {
    if (!GetScene()) return;
    PhysicsScene& ps = GetScene()->Extension<PhysicsScene>();
    const Transform* t = GetTransform();
    const Vector3 s = t->LossyScale();
    const float sxz = std::fmax(std::fabs(s.x), std::fabs(s.z));
    CharacterDesc d;
    d.radius = std::fmax(radius_ * sxz, MIN_SIZE);  // a zero scale keeps a tiny capsule, as colliders keep tiny shapes
    // CharacterMover asserts height >= 2 * radius: with radius 0.3, height 1.8 and scale (2, 0.25,
    // 1), 0.45 is raised to 1.2.
    d.height = std::fmax(height_ * std::fabs(s.y), 2.0f * d.radius);
    d.center = Vector3::Scale(center_, s);
    d.position = t->Position();
    d.stepOffset = stepOffset_;
    d.slopeLimit = slopeLimit_;
    d.skinWidth = skinWidth_;
    d.layer = GetGameObject()->Layer();
    d.userId = Id();
    mover_ = std::make_unique<CharacterMover>(ps.World(), d);
    lastPosition_ = d.position;
    physics_ = &ps;
    handle_ = mover_->Collider();
    ps.Register(this);
}

void CharacterController::OnDisable() {
    if (physics_) physics_->Unregister(this);
    physics_ = nullptr;
    handle_ = {};
    mover_.reset();
}

void CharacterController::SyncFromTransform() {
    if (!mover_) return;
    const Vector3 p = GetTransform()->Position();
    if (p != lastPosition_) {
        // Places the capsule without a sweep and clears the mover's grounded state, so the next
        // move gets no step lift or ground snap.
        mover_->SetPosition(p);
        lastPosition_ = p;
    }
}

CharacterMoveResult CharacterController::Move(const Vector3& displacement) {
    if (!mover_) return {};
    SyncFromTransform();
    // Taken after the sync, so a teleport does not count towards the velocity.
    const Vector3 before = lastPosition_;
    const CharacterMoveResult r = mover_->Move(displacement);
    GetTransform()->SetPosition(mover_->Position());
    // Read back from the transform, so that rounding in it cannot pass for an outside change at
    // the next sync.
    lastPosition_ = GetTransform()->Position();
    grounded_ = mover_->IsGrounded();
    const float dt = Time::DeltaTime();
    velocity_ = dt > 0.0f ? (lastPosition_ - before) / dt : Vector3::Zero();
    return r;
}

}  // namespace engine
