#pragma once
// Rigidbody: makes the collider on the same object move, kinematic (moved by its
// transform) or dynamic (simulated). The values below are kept here and handed
// to the world whenever the collider is (re)created.

#include "platform/physics/WorldTypes.h"
#include "platform/scene/Component.h"

namespace engine {

class Collider;

class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    bool IsKinematic() const { return isKinematic_; }
    // Switches at once; a kinematic block made dynamic starts falling in the next step.
    void SetKinematic(bool on);
    float Mass() const { return mass_; }
    void SetMass(float kg);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;  // rad/s
    void SetAngularVelocity(const Vector3& w);
    // World centre of mass (the transform's position when not in the world).
    Vector3 WorldCenterOfMass() const;
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    // Force mode acts over the next physics step (dv = F/m*dt); Impulse at once (dv = J/m).
    // Ignored while kinematic or not in the world.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // The collider that is this body in the world, or nullptr.
    Collider* BodyCollider() const;

    void OnEnable() override;
    void Fields(FieldVisitor& v) override;

private:
    float mass_ = 1.0f;  // kg
    bool isKinematic_ = false;
    Vector3 velocity_;         // m/s, given to a dynamic body when it is created
    Vector3 angularVelocity_;  // rad/s
};

}  // namespace engine
