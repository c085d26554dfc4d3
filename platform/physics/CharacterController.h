#pragma once
// CharacterController: an upright capsule moved by Move(displacement) with
// collide-and-slide, steps and slopes; a kinematic collider for everything else.
// Its transform follows the capsule; a transform moved from outside (a tween, a
// teleport) moves the capsule along before the next move or physics step.

#include <memory>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"

namespace engine {

class CharacterController final : public Collider {
    ENGINE_COMPONENT(CharacterController)
public:
    ~CharacterController() override;
    // Moves by `displacement` (world units) as far as the world allows; returns what was touched.
    CharacterMoveResult Move(const Vector3& displacement);
    // Ground under the capsule at the end of the last move.
    bool IsGrounded() const { return grounded_; }
    Vector3 Velocity() const { return velocity_; }  // of the last move, units per second

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

    // The capsule is made when the component is enabled and keeps its settings.
    void Rebuild() override {}
    // Physics plumbing: brings the capsule to the transform if someone moved it.
    void SyncFromTransform();

protected:
    void DescribeShape(ShapeDesc&, const Vector3&) override {}

private:
    std::unique_ptr<CharacterMover> mover_;
    float radius_ = 0.3f;               // local units
    float height_ = 1.8f;               // end to end, caps included
    Vector3 center_{0.0f, 0.9f, 0.0f};  // capsule centre from the transform position
    float stepOffset_ = 0.3f;           // tallest step climbed
    float slopeLimit_ = 45.0f;          // degrees
    float skinWidth_ = 0.02f;
    bool grounded_ = false;
    Vector3 velocity_;
    Vector3 lastPosition_;  // transform position after the last move or sync
};

}  // namespace engine
