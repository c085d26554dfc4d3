#pragma once
// CharacterMover: an upright capsule moved by collide-and-slide (a walking character's body).

#include <cstdint>
#include <memory>

#include "platform/core/Vector3.h"
#include "platform/physics/WorldTypes.h"

namespace engine {

class PhysicsWorld;

// Settings of a character mover, read once at creation. Lengths in metres.
struct CharacterDesc {
    float radius = 0.5f;       // capsule radius, > 0
    float height = 2.0f;       // capsule height end to end along world y, caps included, >= 2 * radius
    Vector3 center;            // capsule centre relative to the mover's position (world axes)
    Vector3 position;          // starting position
    float stepOffset = 0.3f;   // tallest step climbed while walking, >= 0
    float slopeLimit = 45.0f;  // steepest walkable surface, degrees from horizontal, in [0, 90]
    float skinWidth = 0.02f;   // gap kept between the capsule and what it stops at, > 0
    int layer = 0;             // in [0, LAYER_COUNT); the world's layer matrix says what it meets
    uint64_t userId = 0;       // user id of its collider
};

// Which sides of the capsule touched something during one Move.
struct CharacterMoveResult {
    bool sides = false;  // a wall or a too-steep slope stopped part of the move
    bool above = false;  // a ceiling stopped upward motion
    bool below = false;  // ground (walkable or not) under the capsule at the end
};

// A capsule that walks through the world by sweeps (no simulation of its own).
//
// Move(displacement) sweeps the capsule: up by the step offset when walking on the ground,
// horizontally sliding along walls (a few sweeps, each stopped a skin width short of what
// it hits), then down onto the ground (stepping down stairs while grounded). Surfaces
// steeper than the slope limit act as walls, and climbing onto one by the step offset is
// undone. When the lifted walk is stopped sideways, the walk without the lift is kept if
// it gets further: under a beam the capsule fits under, the lift must not catch its edge. Dynamic bodies stop the
// capsule like walls; the capsule never pushes them. Triggers never stop it.
//
// A Move that repeats one of the last two (the same start, displacement and grounded state) while
// what it reached is unchanged gives the same answer without its sweeps: a character standing
// still makes the same move frame after frame.
//
// In the world it is a kinematic capsule collider (Collider()): dynamic bodies land on it
// and are stopped by it, triggers report it as their moving side, queries see it on its
// layer. It moves only through this class: the world's SetPose, MoveKinematic, SetMotion,
// SetShape, SetTrigger, SetCenter and DestroyCollider assert on its collider. It must be
// destroyed before the world it lives in.
class CharacterMover {
public:
    CharacterMover(PhysicsWorld& world, const CharacterDesc& desc);
    ~CharacterMover();
    CharacterMover(const CharacterMover&) = delete;
    CharacterMover& operator=(const CharacterMover&) = delete;

    // Moves by `displacement` (metres, world axes) as far as the world allows.
    CharacterMoveResult Move(const Vector3& displacement);
    // Teleports (no sweep); the mover counts as airborne until its next Move.
    void SetPosition(const Vector3& position);
    Vector3 Position() const;
    // True when the last Move ended on walkable ground.
    bool IsGrounded() const { return grounded_; }

    ColliderHandle Collider() const { return collider_; }
    float Radius() const { return desc_.radius; }
    float Height() const { return desc_.height; }
    float StepOffset() const { return desc_.stepOffset; }
    float SlopeLimit() const { return desc_.slopeLimit; }
    float SkinWidth() const { return desc_.skinWidth; }

private:
    struct Recent;  // the last moves and what they met (CharacterMover.cpp)

    PhysicsWorld& world_;
    CharacterDesc desc_;
    std::unique_ptr<Recent> recent_;
    ColliderHandle collider_;
    float minWalkableNormalY_;  // cosine of the slope limit
    bool grounded_ = false;
};

}  // namespace engine
