#pragma once
// Value types of the physics world's interface: collider handles, layers, motion kinds,
// force modes, the description a collider is created from, and trigger reports.

#include <cstdint>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Shape.h"

namespace engine {

// Number of collision layers; a layer is an index in [0, LAYER_COUNT).
inline constexpr int LAYER_COUNT = 32;

// A set of layers: bit i stands for layer i.
using LayerMask = uint32_t;
inline constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }

// Names one collider of one PhysicsWorld: a slot index and that slot's generation.
// Destroying the collider makes the handle stale for good: the slot may be reused, but
// under a new generation, so a stale handle never names another collider
// (PhysicsWorld::IsValid tells). The default handle is null (generation 0).
struct ColliderHandle {
    uint32_t index = 0;       // slot in the world's collider table
    uint32_t generation = 0;  // 0 for the null handle, else the slot's generation at creation

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ColliderHandle&) const = default;
};

// How a collider moves.
enum class Motion : uint8_t {
    Static,     // never moves in the simulation; SetPose teleports it (no body, no velocity)
    Kinematic,  // moved by its owner before each step (MoveKinematic); pushes dynamic bodies, never pushed
    Dynamic,    // simulated: gravity, forces, contacts
};

// How AddForce interprets its vector. Force and Acceleration act during the next Step;
// Impulse and VelocityChange change the velocity at once.
enum class ForceMode : uint8_t {
    Force,           // newtons:  dv = F / m * dt
    Impulse,         // N*s:      dv = J / m
    Acceleration,    // m/s^2:    dv = a * dt  (mass ignored)
    VelocityChange,  // m/s:      dv = v       (mass ignored)
};

// Everything a collider is created with. Shape, pose, motion, mass, centre, layer, trigger
// flag, user id and enabled state can be changed later through PhysicsWorld; the material
// values (friction, restitution, damping) are fixed at creation.
struct ColliderDesc {
    ShapeDesc shape;  // geometry in the collider's local frame; borrowed for the call
    Motion motion = Motion::Static;
    float mass = 1.0f;             // kg, > 0; used while dynamic, remembered while kinematic or static
    Vector3 position;              // world position of the owner's pose
    Quaternion rotation;           // world rotation of the owner's pose
    Vector3 center;                // offset of the shape from the pose, in the pose's rotated frame
    int layer = 0;                 // in [0, LAYER_COUNT)
    bool isTrigger = false;        // reports overlaps, never collides physically
    uint64_t userId = 0;           // opaque to the world; echoed in hits and trigger events
    bool enabled = true;           // a disabled collider is out of the simulation and of queries
    float friction = 0.6f;         // Coulomb coefficient, >= 0 (a contact uses the product of both)
    float restitution = 0.0f;      // bounciness in [0, 1] (a contact uses the product of both)
    float linearDamping = 0.0f;    // fraction of linear velocity lost per second, [0, 1]
    float angularDamping = 0.05f;  // fraction of angular velocity lost per second, [0, 1]
};

enum class TriggerPhase : uint8_t {
    Enter,  // the pair overlaps after this step and did not after the previous one
    Stay,   // the pair overlapped after the previous step and still does
    Exit,   // the pair overlapped after the previous step and no longer does (or a side was destroyed)
};

// One report about a pair of overlapping colliders of which at least one is a trigger.
// The world reports each pair once per step; the scene delivers it to both objects.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderHandle trigger;      // the trigger; when both are triggers, the one with the lower slot index
    ColliderHandle other;        // the collider overlapping it
    uint64_t triggerUserId = 0;  // user id of `trigger` (kept even when the exit comes from its destruction)
    uint64_t otherUserId = 0;    // user id of `other`
};

}  // namespace engine
