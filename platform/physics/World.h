#pragma once
// PhysicsWorld: the rigid-body world of one scene (Bullet underneath, engine types on top).
//
// Colliders. Every collider is one shape with one motion kind (Motion::Static, Kinematic or
// Dynamic); a dynamic or kinematic collider is its own rigid body. Colliders are named by
// ColliderHandle. The owner's pose (position + rotation) is what the world reads and
// writes; the shape sits at `center` in that pose's frame, and a dynamic body turns about
// its centre of mass (the shape's volume centroid), which GetCenterOfMass reports.
//
// Layers. Each collider has a layer in [0, 32). The collision matrix says which layer
// pairs meet (default: all); it governs contacts and trigger overlaps. Queries instead take
// a LayerMask of the layers they see.
//
// Pairs. Two colliders interact only when at least one of them moves:
//   solid  vs solid    contacts when at least one side is dynamic;
//   trigger vs any     overlap reports when at least one side is kinematic, dynamic or a
//                      character mover (static trigger vs static collider never reports).
// Triggers never collide physically.
//
// Stepping. Step(dt) advances one fixed step (the engine uses 0.02 s). Before it, the
// owner sets kinematic targets (MoveKinematic) and moves character movers; after it,
// dynamic poses are read back and TriggerEvents() lists this step's reports.
//
// Sleeping. Dynamic bodies at rest fall asleep (no simulation cost) and wake when touched
// by something moving, when a force or velocity is applied, or when a collider touching
// them is moved, changed, disabled or destroyed. Moving a static collider does wake what it
// touched, but a static collider is meant to stay put: give moving things a kinematic body.
//
// Threading and lifetime: one thread. Handles and the events span belong to this world;
// every CharacterMover must be destroyed before its world.

#include <memory>
#include <span>

#include "platform/core/Geometry.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Query.h"
#include "platform/physics/Shape.h"
#include "platform/physics/WorldTypes.h"

namespace engine {

class CharacterMover;

// Trigger reports (and overlapping trigger pairs) one step holds without growing a list: the world
// reserves this room when it is made, and so may whoever copies the reports. A diorama has a handful
// of triggers with a few colliders in each; past it the lists grow as vectors do.
constexpr size_t TRIGGER_EVENTS_RESERVED = 64;

// The simulated world of one scene: colliders, bodies, layers, triggers and queries.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- World settings ---------------------------------------------------------------

    // Gravity in m/s^2, default (0, -9.81, 0); applies to every dynamic body.
    void SetGravity(const Vector3& gravity);
    Vector3 Gravity() const;

    // Whether colliders on layers a and b meet (contacts and trigger overlaps); symmetric.
    // Default: every pair meets. Pairs already touching stop at the next step.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    // The layers that `layer` meets, as a mask.
    LayerMask LayerCollisionMask(int layer) const;

    // Whether ray and sphere casts report trigger colliders. Default true (as mainstream
    // engines do); the character mover never collides with triggers whatever this says.
    void SetQueriesHitTriggers(bool hit);
    bool QueriesHitTriggers() const;

    // --- Colliders ----------------------------------------------------------------------

    // Adds a collider; the shape data is copied. Triangle meshes must be static.
    ColliderHandle CreateCollider(const ColliderDesc& desc);
    // Removes a collider. Trigger pairs it was in get an Exit in the next Step's events
    // (with this now stale handle and its user id). Does not touch the current events span.
    void DestroyCollider(ColliderHandle collider);
    // True while the collider exists (false for null and stale handles).
    bool IsValid(ColliderHandle collider) const;
    // Number of live colliders (character movers included).
    int ColliderCount() const;

    // Every accessor below asserts a valid handle.

    // Replaces the geometry, keeping pose, motion and velocity (mass properties follow).
    void SetShape(ColliderHandle collider, const ShapeDesc& shape);
    void SetLayer(ColliderHandle collider, int layer);
    int GetLayer(ColliderHandle collider) const;
    void SetTrigger(ColliderHandle collider, bool isTrigger);
    bool IsTrigger(ColliderHandle collider) const;
    void SetUserId(ColliderHandle collider, uint64_t userId);
    uint64_t GetUserId(ColliderHandle collider) const;
    // Offset of the shape from the owner's pose; the pose stays where it is.
    void SetCenter(ColliderHandle collider, const Vector3& center);
    Vector3 GetCenter(ColliderHandle collider) const;
    // A disabled collider keeps its settings but is out of contacts, triggers and queries;
    // its trigger pairs end with an Exit at the next step.
    void SetEnabled(ColliderHandle collider, bool enabled);
    bool IsEnabled(ColliderHandle collider) const;
    // World-space axis-aligned box around the collider's shape as it stands now.
    Bounds GetBounds(ColliderHandle collider) const;

    // --- Pose ---------------------------------------------------------------------------

    // Teleports the owner's pose: no velocity results, nothing is swept on the way.
    void SetPose(ColliderHandle collider, const Vector3& position, const Quaternion& rotation);
    // Kinematic bodies: the pose to reach by the end of the next Step. The body moves there
    // with the matching velocity and pushes dynamic bodies in the way. Call before each Step
    // while it moves; a step without a call leaves it at rest. Asserts Motion::Kinematic.
    void MoveKinematic(ColliderHandle collider, const Vector3& position, const Quaternion& rotation);
    Vector3 GetPosition(ColliderHandle collider) const;
    Quaternion GetRotation(ColliderHandle collider) const;

    // --- Bodies -------------------------------------------------------------------------

    // Switches the motion kind at run time (a kinematic block turns dynamic when cut).
    // Static -> moving starts at rest; kinematic -> dynamic keeps the kinematic velocity;
    // becoming static or kinematic drops the velocity. Triangle meshes stay static.
    void SetMotion(ColliderHandle collider, Motion motion);
    Motion GetMotion(ColliderHandle collider) const;
    // Mass in kg, > 0. Takes effect while dynamic; inertia follows the shape.
    void SetMass(ColliderHandle collider, float mass);
    float GetMass(ColliderHandle collider) const;

    // Linear velocity of the centre of mass (m/s) and angular velocity (rad/s, world axes).
    // Setting them wakes a dynamic body and is ignored for other kinds (a kinematic body's
    // velocity comes from its MoveKinematic targets; static ones have none).
    Vector3 GetVelocity(ColliderHandle collider) const;
    void SetVelocity(ColliderHandle collider, const Vector3& velocity);
    Vector3 GetAngularVelocity(ColliderHandle collider) const;
    void SetAngularVelocity(ColliderHandle collider, const Vector3& angularVelocity);
    // Velocity of the body's material at a world point (linear + angular part).
    Vector3 GetPointVelocity(ColliderHandle collider, const Vector3& worldPoint) const;
    // World position of the centre of mass (for any kind: the centroid of the placed shape).
    Vector3 GetCenterOfMass(ColliderHandle collider) const;

    // Pushes a dynamic body through its centre of mass (see ForceMode); wakes it.
    // Ignored for kinematic and static colliders.
    void AddForce(ColliderHandle collider, const Vector3& force, ForceMode mode = ForceMode::Force);
    // Sleeping: true for a dynamic body at rest that the simulation skips.
    bool IsSleeping(ColliderHandle collider) const;
    void WakeUp(ColliderHandle collider);

    // --- Simulation ---------------------------------------------------------------------

    // Advances the world by one step of dt seconds (> 0), then collects trigger reports.
    void Step(float dt);
    // The trigger reports of the last Step, valid until the next Step: first the exits of
    // pairs broken by DestroyCollider since the step before (in the order of destruction),
    // then one event per overlapping or just separated pair, ordered by the creation of the
    // trigger, then of the other collider (of two triggers, the older leads). Overlap is exact (shape against shape, not
    // boxes) as found by the step's collision pass, which sees the poses the step started
    // from: kinematic targets and mover positions set before it, dynamic bodies where the
    // previous step left them. A triangle-mesh trigger is hollow: it reports what touches
    // its surface, not what lies wholly inside.
    std::span<const TriggerEvent> TriggerEvents() const;

    // Starts Bullet's side of the world anew, as if the colliders alive and enabled now had just been
    // created in a new world in the order they were made: the broadphase's tree and proxy ids, the
    // pair cache, the contacts and the solver forget every collider that went before. What the world
    // does next then depends only on what it holds, not on what it held (a level rebuilt plays as
    // its first load did). Poses and velocities are kept; every dynamic body wakes; contacts are
    // found afresh by the next step (so a resting pile loses one step of its warm start); trigger
    // pairs carry on (Stay, not Enter).
    void StartAnew();

    // --- Queries --------------------------------------------------------------------------
    //
    // All queries see enabled colliders on the layers of `layerMask` (triggers too unless
    // SetQueriesHitTriggers(false)), look at most maxDistance along the way (cut to
    // MAX_QUERY_DISTANCE; <= 0 finds nothing) and allocate nothing.
    //   A ray reports only surfaces it enters from outside: a collider holding the origin
    //   is not reported, and back faces of triangle meshes are skipped.
    //   A sphere cast does not report colliders the sphere already overlaps at its origin.
    // The NonAlloc forms report each collider at most once (its nearest hit); when more
    // colliders are hit than `results` holds, the extra ones are dropped and which hits are
    // kept is unspecified (not the nearest ones). Their order is unspecified too.

    // Closest hit of the ray; false when nothing is hit (then `hit` is untouched).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = MAX_QUERY_DISTANCE,
                 LayerMask layerMask = ALL_LAYERS) const;
    // Hits of the ray into `results`; returns how many were written.
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = MAX_QUERY_DISTANCE,
                        LayerMask layerMask = ALL_LAYERS) const;
    // Hits of a sphere of `radius` (> 0) swept from `origin` along `direction` (non-zero,
    // normalised here); hit distance is how far the centre travelled until contact.
    int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction, std::span<RaycastHit> results,
                           float maxDistance = MAX_QUERY_DISTANCE, LayerMask layerMask = ALL_LAYERS) const;

    struct Impl;  // Bullet side; defined in WorldInternal.h, private to platform/physics

private:
    friend class CharacterMover;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
