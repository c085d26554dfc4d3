// CharacterMover: collide-and-slide on Bullet's convex sweeps.

#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/core/Mathf.h"
#include "platform/physics/WorldInternal.h"

namespace engine {
namespace {

constexpr int MAX_SLIDES = 4;  // sweeps per pass before the rest of a move is dropped
constexpr int MAX_DEPENETRATION_PASSES = 4;
constexpr btScalar MIN_MOVE = 1e-5f;               // metres; shorter motions are not swept
constexpr btScalar PENETRATION_TOLERANCE = 1e-3f;  // deeper overlaps are pushed out before a move
constexpr btScalar MIN_STEP_SLACK = 1e-3f;         // a tread may be this much above the step offset
constexpr float SLOPE_SLACK = 1e-4f;               // a surface at exactly the slope limit is walkable
// The surface under a contact is probed this far beside the contact point (away from the
// capsule's axis), from this high above it: on the edge of a step that finds the tread.
constexpr btScalar SURFACE_PROBE_INSET = 0.01f;
constexpr btScalar SURFACE_PROBE_RISE = 0.05f;
// A remembered move looks this far around the boxes of its queries for what it could have met.
constexpr btScalar REACH_PADDING = 0.05f;
const btVector3 UP(0, 1, 0);

// True when `other` stops a mover `self` whose layer meets `meets`: a solid on a met layer, not itself.
bool Blocks(const ColliderRecord& self, LayerMask meets, const ColliderRecord& other) {
    return &other != &self && !other.isTrigger && (meets & LayerBit(other.layer)) != 0;
}

// Bit-for-bit equality of plain values (0 and -0 differ, as they may in what follows from them).
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The box around every query of one Move.
struct Reach {
    btVector3 min{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
    btVector3 max{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};

    void Add(const btVector3& lo, const btVector3& hi) {
        min.setMin(lo);
        max.setMax(hi);
    }
    void AddShape(const btConvexShape& shape, const btVector3& center) {
        btVector3 lo, hi;
        shape.getAabb(btTransform(btQuaternion::getIdentity(), center), lo, hi);
        Add(lo, hi);
    }
};

// The solids whose broadphase boxes meet a region, as a move would find them: none, or the one
// told apart exactly (slot, generation, revision, transform). Two or more are only counted: the
// order the broadphase lists them in can decide between equally near hits, and that order
// changes whenever its tree is rebalanced, so such a move is always swept anew.
struct Neighbourhood {
    int count = 0;
    uint32_t index = 0, generation = 0, revision = 0;
    std::array<btScalar, 12> pose{};  // basis rows, then origin

    bool Same(const Neighbourhood& o) const {
        return count == o.count && index == o.index && generation == o.generation && revision == o.revision &&
               SameBits(pose, o.pose);
    }
};

class NeighbourCollector : public btBroadphaseAabbCallback {
public:
    NeighbourCollector(const ColliderRecord& self, LayerMask meets) : self_(self), meets_(meets) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderRecord& other = *RecordOf(object);
        if (!Blocks(self_, meets_, other) || ++found.count > 1) return true;
        found.index = other.handle.index;
        found.generation = other.handle.generation;
        found.revision = other.revision;
        const btTransform& t = object->getWorldTransform();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) found.pose[row * 3 + column] = t.getBasis()[row][column];
        }
        for (int axis = 0; axis < 3; ++axis) found.pose[9 + axis] = t.getOrigin()[axis];
        return true;
    }
    Neighbourhood found;

private:
    const ColliderRecord& self_;
    LayerMask meets_;
};

Neighbourhood NeighbourhoodOf(PhysicsWorld::Impl& impl, const ColliderRecord& self, LayerMask meets,
                              const Reach& reach) {
    const btVector3 pad(REACH_PADDING, REACH_PADDING, REACH_PADDING);
    NeighbourCollector collector(self, meets);
    impl.broadphase.aabbTest(reach.min - pad, reach.max + pad, collector);
    return collector.found;
}

// What a straight sweep of the capsule met first.
struct SweepHit {
    bool hit = false;
    btScalar distance = 0;      // travelled until contact
    btVector3 normal{0, 0, 0};  // contact normal, facing the capsule
    btVector3 point{0, 0, 0};   // contact point (world)
};

// Bullet query callback that sees only what stops the mover: solids on layers its own
// layer meets, never itself.
template <class Callback>
class BlockingOnly : public Callback {
public:
    BlockingOnly(const ColliderRecord& self, LayerMask meets) : self_(self), meets_(meets) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(self_, meets_, *RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }

protected:
    const ColliderRecord& self_;
    LayerMask meets_;
};

// Closest blocking hit of a capsule sweep.
class ClosestBlockingSweep : public BlockingOnly<btCollisionWorld::ConvexResultCallback> {
public:
    using BlockingOnly::BlockingOnly;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        normal = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        point = result.m_hitPointLocal;  // in world space for convex sweeps
        return result.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// Closest blocking surface under a short ray.
class ClosestBlockingRay : public BlockingOnly<btCollisionWorld::RayResultCallback> {
public:
    using BlockingOnly::BlockingOnly;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        return result.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};
};

// Deepest overlap of the capsule with static or kinematic solids, and the way out of it.
// Dynamic bodies are left to the solver, which pushes them off the (immovable) capsule.
class DeepestOverlap : public BlockingOnly<btCollisionWorld::ContactResultCallback> {
public:
    using BlockingOnly::BlockingOnly;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return BlockingOnly::needsCollision(proxy) && RecordOf(object)->motion != Motion::Dynamic;
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() >= depth) return 0;
        depth = point.getDistance();
        // The normal on the second object points towards the first.
        const bool selfFirst = a->getCollisionObject() == self_.body.get();
        push = selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        return 0;
    }
    btScalar depth = -PENETRATION_TOLERANCE;  // only deeper overlaps are recorded
    btVector3 push{0, 0, 0};
};

// One try at a move, from a start position.
struct Attempt {
    btVector3 position;
    CharacterMoveResult result;
    bool grounded = false;
    bool badStep = false;  // lifted, the way down met a surface too steep or too high to step onto
};

enum class SlidePass { Side, Down };

// How far an attempt got along the ground from where it started.
btScalar HorizontalTravel(const btVector3& start, const Attempt& attempt) {
    btVector3 d = attempt.position - start;
    d.setY(0);
    return d.length();
}

// The sweeps of one Move, for one mover.
class CapsuleMotion {
public:
    CapsuleMotion(PhysicsWorld::Impl& impl, ColliderRecord& self, btScalar skin, btScalar minWalkableNormalY)
        : impl_(impl),
          self_(self),
          capsule_(static_cast<const btConvexShape*>(self.shape.shape.get())),
          meets_(impl.layerMasks[self.layer]),
          footBelowCenter_(self.shape.halfSegment + self.shape.radius),
          skin_(skin),
          minWalkableNormalY_(minWalkableNormalY) {}

    // Puts the capsule centre at `center`, with no velocity for the solver (it pushes nothing).
    void Place(const btVector3& center) const {
        btRigidBody& body = *self_.body;
        const btTransform t(btQuaternion::getIdentity(), center);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        if (self_.inWorld) impl_.world.updateSingleAabb(&body);
    }

    // Pushes the capsule out of static and kinematic solids that moved into it; true when it did.
    bool Depenetrate(btVector3& center) const {
        for (int pass = 0; pass < MAX_DEPENETRATION_PASSES; ++pass) {
            Place(center);
            reach_.AddShape(*capsule_, center);
            DeepestOverlap overlap(self_, meets_);
            impl_.world.contactTest(self_.body.get(), overlap);
            if (overlap.push.isZero()) return pass > 0;
            center += overlap.push * (-overlap.depth);
        }
        return true;
    }

    // The box around every query made so far.
    const Reach& Reached() const { return reach_; }
    LayerMask Meets() const { return meets_; }

    // Walks from `start`: up (step offset and upward motion), sideways, down.
    Attempt Try(const btVector3& start, const btVector3& horizontal, btScalar vertical, btScalar lift,
                btScalar snap) const {
        Attempt attempt;
        btVector3 pos = start;
        const btScalar rise = std::max(vertical, btScalar(0)) + lift;
        btVector3 up = UP * rise;
        if (rise > 0 && Advance(pos, up).hit) attempt.result.above = true;
        const btScalar risen = pos.y() - start.y();
        Slide(pos, horizontal, SlidePass::Side, attempt);
        std::optional<btScalar> highestTread;  // a lifted walk may land this high at most
        if (lift > 0) highestTread = start.y() - footBelowCenter_ + lift;
        if (vertical <= 0) Descend(pos, risen - vertical, snap, highestTread, attempt);
        attempt.position = pos;
        return attempt;
    }

private:
    bool Walkable(const btVector3& normal) const { return normal.y() >= minWalkableNormalY_; }

    SweepHit Sweep(const btVector3& from, const btVector3& motion) const {
        reach_.AddShape(*capsule_, from);
        reach_.AddShape(*capsule_, from + motion);
        ClosestBlockingSweep sweep(self_, meets_);
        impl_.world.convexSweepTest(capsule_, btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), from + motion), sweep);
        if (!sweep.hasHit()) return {};
        return {true, sweep.m_closestHitFraction * motion.length(), sweep.normal.normalized(), sweep.point};
    }

    // Ground to stand on: a walkable contact, or the rounded bottom resting on the edge of
    // a walkable surface (a step's nose: the contact normal leans, the tread is flat).
    bool StandsOn(const SweepHit& hit, const btVector3& center) const {
        if (Walkable(hit.normal)) return true;
        if (hit.normal.y() <= 0) return false;
        btVector3 away = hit.point - center;
        away.setY(0);
        if (away.length2() < SIMD_EPSILON) return false;
        const btVector3 from = hit.point + away.normalized() * SURFACE_PROBE_INSET + UP * SURFACE_PROBE_RISE;
        const btVector3 to = from - UP * (2 * SURFACE_PROBE_RISE);
        reach_.Add(from, from);
        reach_.Add(to, to);
        ClosestBlockingRay ray(self_, meets_);
        impl_.world.rayTest(from, to, ray);
        return ray.hasHit() && Walkable(ray.normal.normalized());
    }

    // Moves straight along `motion`, stopping a skin width short of a hit. Returns the
    // hit, and leaves in `motion` what is left of it.
    SweepHit Advance(btVector3& pos, btVector3& motion) const {
        const btScalar length = motion.length();
        if (length < MIN_MOVE) {
            motion.setZero();
            return {};
        }
        const SweepHit hit = Sweep(pos, motion);
        if (!hit.hit) {
            pos += motion;
            motion.setZero();
            return hit;
        }
        const btVector3 direction = motion / length;
        const btScalar travel = std::max(hit.distance - skin_, btScalar(0));
        pos += direction * travel;
        motion = direction * (length - travel);
        return hit;
    }

    // Collide-and-slide. Sideways, too-steep surfaces count as upright walls (no climbing
    // them); on the way down, walkable ground ends the pass.
    void Slide(btVector3& pos, btVector3 motion, SlidePass pass, Attempt& attempt) const {
        const btVector3 intended = motion;
        btVector3 previousNormal(0, 0, 0);
        for (int i = 0; i < MAX_SLIDES && motion.length2() > MIN_MOVE * MIN_MOVE; ++i) {
            const SweepHit hit = Advance(pos, motion);
            if (!hit.hit) return;
            btVector3 normal = hit.normal;
            if (pass == SlidePass::Down && StandsOn(hit, pos)) {
                attempt.grounded = attempt.result.below = true;
                return;
            }
            if (pass == SlidePass::Side && !Walkable(normal)) {
                attempt.result.sides = true;
                normal.setY(0);
                if (normal.length2() < SIMD_EPSILON) return;
                normal.normalize();
            }
            motion -= normal * motion.dot(normal);
            if (!previousNormal.isZero() && motion.dot(previousNormal) < 0) {
                // In a crease between two surfaces: only along their common edge.
                btVector3 crease = previousNormal.cross(normal);
                if (crease.length2() < SIMD_EPSILON) return;
                crease.normalize();
                motion = crease * motion.dot(crease);
            }
            if (motion.dot(intended) <= 0) return;  // never slide back against the wish
            previousNormal = normal;
        }
    }

    // Down by `down`; with `snap` > 0 also onto walkable ground up to that much further
    // (walking down stairs and slopes). Ground within a skin width counts as touched.
    // After a lift, landing above `highestTread` or on a too-steep surface is a bad step.
    void Descend(btVector3& pos, btScalar down, btScalar snap, std::optional<btScalar> highestTread,
                 Attempt& attempt) const {
        const SweepHit hit = Sweep(pos, -UP * (down + snap + 2 * skin_));
        if (!hit.hit) {
            pos -= UP * down;
            return;
        }
        const btScalar gap = hit.distance - skin_;
        if (StandsOn(hit, pos - UP * std::max(gap, btScalar(0)))) {
            pos -= UP * std::max(gap, btScalar(0));
            attempt.grounded = attempt.result.below = true;
            attempt.badStep = highestTread && hit.point.y() > *highestTread + MIN_STEP_SLACK;
            return;
        }
        attempt.badStep = highestTread.has_value();
        const btScalar travel = std::clamp(gap, btScalar(0), down);
        pos -= UP * travel;
        if (gap <= down + skin_) attempt.result.below = true;
        btVector3 rest = -UP * (down - travel);
        rest -= hit.normal * rest.dot(hit.normal);  // slide down the steep face
        Slide(pos, rest, SlidePass::Down, attempt);
    }

    PhysicsWorld::Impl& impl_;
    ColliderRecord& self_;
    const btConvexShape* capsule_;
    LayerMask meets_;
    btScalar footBelowCenter_;  // from the capsule centre down to its lowest point
    btScalar skin_;
    btScalar minWalkableNormalY_;
    mutable Reach reach_;  // bookkeeping of the queries, not part of the motion
};

}  // namespace

// The last two moves computed, with what they depended on.
struct CharacterMover::Recent {
    // What a Move starts from: the capsule centre, the displacement, the grounded state and the
    // layers met. The same inputs in the same neighbourhood give the same move.
    struct Inputs {
        std::array<btScalar, 3> start{};
        Vector3 displacement;
        bool grounded = false;
        LayerMask meets = 0;

        bool Same(const Inputs& o) const {
            return SameBits(start, o.start) && SameBits(displacement, o.displacement) && grounded == o.grounded &&
                   meets == o.meets;
        }
    };
    struct Known {
        bool used = false;
        Inputs inputs;
        Reach reach;
        Neighbourhood around;
        btVector3 end{0, 0, 0};
        CharacterMoveResult result;
        bool grounded = false;
    };
    // Standing: one move repeats (gravity); held against a wall: two (the walk, then gravity).
    std::array<Known, 2> known;
    size_t next = 0;

    static Inputs InputsOf(const btVector3& start, const Vector3& displacement, bool grounded, LayerMask meets) {
        return {{start.x(), start.y(), start.z()}, displacement, grounded, meets};
    }
    // The remembered move for these inputs whose neighbourhood is unchanged, if any.
    const Known* Find(const Inputs& inputs, PhysicsWorld::Impl& impl, const ColliderRecord& self) const {
        for (const Known& k : known) {
            if (k.used && k.inputs.Same(inputs) && NeighbourhoodOf(impl, self, inputs.meets, k.reach).Same(k.around)) {
                return &k;
            }
        }
        return nullptr;
    }
    // Keeps a computed move when its neighbourhood can be told apart (at most one solid in reach).
    void Remember(const Inputs& inputs, const Reach& reach, PhysicsWorld::Impl& impl, const ColliderRecord& self,
                  const btVector3& end, const CharacterMoveResult& result, bool grounded) {
        const Neighbourhood around = NeighbourhoodOf(impl, self, inputs.meets, reach);
        if (around.count > 1) return;
        known[next] = {true, inputs, reach, around, end, result, grounded};
        next = (next + 1) % known.size();
    }
};

CharacterMover::CharacterMover(PhysicsWorld& world, const CharacterDesc& desc)
    : world_(world), desc_(desc), recent_(std::make_unique<Recent>()) {
    assert(desc.radius > 0 && desc.height >= 2 * desc.radius && "capsule needs radius > 0 and height >= 2 * radius");
    assert(desc.stepOffset >= 0 && desc.skinWidth > 0 && "step offset >= 0 and skin width > 0");
    assert(desc.slopeLimit >= 0 && desc.slopeLimit <= 90 && "slope limit in [0, 90] degrees");
    ColliderDesc collider;
    collider.shape = ShapeDesc::Capsule(desc.radius, desc.height);
    collider.motion = Motion::Kinematic;
    collider.position = desc.position;
    collider.center = desc.center;
    collider.layer = desc.layer;
    collider.userId = desc.userId;
    collider_ = world.impl_->Create(collider, true);
    ++world.impl_->characterCount;
    minWalkableNormalY_ = std::cos(desc.slopeLimit * Mathf::DEG2RAD) - SLOPE_SLACK;
}

CharacterMover::~CharacterMover() {
    world_.impl_->Destroy(collider_);
    --world_.impl_->characterCount;
}

CharacterMoveResult CharacterMover::Move(const Vector3& displacement) {
    PhysicsWorld::Impl& impl = *world_.impl_;
    ColliderRecord& self = impl.Get(collider_);
    const CapsuleMotion motion(impl, self, desc_.skinWidth, minWalkableNormalY_);
    btVector3 start = self.body->getWorldTransform().getOrigin();
    const Recent::Inputs inputs = Recent::InputsOf(start, displacement, grounded_, motion.Meets());
    if (const Recent::Known* known = recent_->Find(inputs, impl, self)) {
        // The same placements as the sweeps would make: the depenetration test's, then the end.
        motion.Place(start);
        motion.Place(known->end);
        grounded_ = known->grounded;
        return known->result;
    }
    const bool pushed = motion.Depenetrate(start);

    const btVector3 horizontal(displacement.x, 0, displacement.z);
    const bool walking = horizontal.length2() > MIN_MOVE * MIN_MOVE;
    const bool onGround = grounded_ && displacement.y <= 0;
    const btScalar lift = walking && onGround ? desc_.stepOffset : 0;
    const btScalar snap = onGround ? desc_.stepOffset : 0;
    Attempt attempt = motion.Try(start, horizontal, displacement.y, lift, snap);
    // Lifted onto something too steep or too high to stand on: no step, walk again unlifted.
    // Lifted and stopped sideways: the lift may have raised him into what he fits under (the
    // edge of a low beam), so the unlifted walk is kept when it gets further.
    if (lift > 0 && (attempt.badStep || attempt.result.sides)) {
        const Attempt unlifted = motion.Try(start, horizontal, displacement.y, 0, snap);
        if (attempt.badStep || HorizontalTravel(start, unlifted) > HorizontalTravel(start, attempt) + MIN_MOVE) {
            attempt = unlifted;
        }
    }

    motion.Place(attempt.position);
    // A move that pushed the capsule out placed it more often than a remembered one would.
    if (!pushed)
        recent_->Remember(inputs, motion.Reached(), impl, self, attempt.position, attempt.result, attempt.grounded);
    grounded_ = attempt.grounded;
    return attempt.result;
}

void CharacterMover::SetPosition(const Vector3& position) {
    PhysicsWorld::Impl& impl = *world_.impl_;
    ColliderRecord& self = impl.Get(collider_);
    const CapsuleMotion motion(impl, self, desc_.skinWidth, minWalkableNormalY_);
    motion.Place(ToBt(position + self.BodyOffset()));
    grounded_ = false;
}

Vector3 CharacterMover::Position() const { return PhysicsWorld::Impl::PosePosition(world_.impl_->Get(collider_)); }

}  // namespace engine
