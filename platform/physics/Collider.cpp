/*
 * Keeps collider components and their counterparts in the scene's PhysicsWorld in step. Enabling a
 * collider runs Rebuild, which asks the subclass's DescribeShape for a shape in world scale and
 * either creates a world collider or edits the existing one; disabling destroys it and drops it
 * from PhysicsScene. physics_ and handle_ are set and cleared together and tell which case
 * applies. Pose and layer are passed at creation, after which PhysicsScene carries their changes.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(SphereCollider);
ENGINE_REGISTER_COMPONENT(CapsuleCollider);
ENGINE_REGISTER_COMPONENT(MeshCollider);

namespace {
// Sizes need magnitudes: at a scale of -2, an edge of 1 would give a half extent of -1, which the
// minimum in DescribeShape would turn into a sliver of 1e-4.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxAxis(const Vector3& v) { return std::fmax(v.x, std::fmax(v.y, v.z)); }
}  // namespace

void Collider::Fields(FieldVisitor& v) {
    v("isTrigger", isTrigger_);
    v("center", center_);
    v("friction", friction_, AtLeast(0));
}

Rigidbody* Collider::AttachedRigidbody() const { return GetComponent<Rigidbody>(); }

bool Collider::WantsConvex() const { return AttachedRigidbody() != nullptr; }

void Collider::SetTrigger(bool on) {
    isTrigger_ = on;
    if (physics_) physics_->World().SetTrigger(handle_, on);
}

Bounds Collider::GetBounds() const {
    if (physics_ && physics_->World().IsValid(handle_)) return physics_->World().GetBounds(handle_);
    return Bounds(GetTransform()->Position(), Vector3::Zero());
}

void Collider::OnEnable() { Rebuild(); }

// A second call does nothing. Clearing both members at the end makes the next OnEnable create a
// new collider instead of editing the destroyed one.
void Collider::OnDisable() {
    if (!physics_) return;
    if (physics_->World().IsValid(handle_)) physics_->World().DestroyCollider(handle_);
    physics_->Unregister(this);
    physics_ = nullptr;
    handle_ = {};
}

void Collider::Rebuild() {
    // Changes made while inactive stay in the fields and reach the world when OnEnable calls back
    // here.
    if (!IsActiveAndEnabled() || !GetScene()) return;
    PhysicsScene& ps = GetScene()->Extension<PhysicsScene>();
    PhysicsWorld& world = ps.World();
    const Transform* t = GetTransform();
    const Vector3 scale = Abs(t->LossyScale());
    ColliderDesc desc;
    DescribeShape(desc.shape, scale);
    Rigidbody* rb = AttachedRigidbody();
    const Motion motion = !rb ? Motion::Static : (rb->IsKinematic() ? Motion::Kinematic : Motion::Dynamic);
    if (physics_ && world.IsValid(handle_)) {
        // In the world already: change in place so trigger pairs carry on.
        if (desc.shape.type == ShapeType::TriangleMesh && world.GetMotion(handle_) != Motion::Static)
            world.SetMotion(handle_, Motion::Static);
        // The shape goes in before the motion: when a Rigidbody was added, the hull replaces the
        // triangle mesh before the collider starts to move. When one was removed, the lines above
        // have already made the collider static, so the triangle mesh never sits on a moving one.
        world.SetShape(handle_, desc.shape);
        world.SetCenter(handle_, Vector3::Scale(center_, scale));
        if (world.GetMotion(handle_) != motion) world.SetMotion(handle_, motion);
        if (rb) world.SetMass(handle_, rb->Mass());
        world.SetTrigger(handle_, isTrigger_);
        return;
    }
    desc.motion = motion;
    desc.mass = rb ? rb->Mass() : 1.0f;
    desc.position = t->Position();
    desc.rotation = t->Rotation();
    desc.center = Vector3::Scale(center_, scale);
    desc.layer = GetGameObject()->Layer();
    desc.isTrigger = isTrigger_;
    desc.userId = Id();
    desc.friction = friction_;
    handle_ = world.CreateCollider(desc);
    physics_ = &ps;
    ps.Register(this);
    if (rb && motion == Motion::Dynamic) {
        world.SetVelocity(handle_, rb->Velocity());
        world.SetAngularVelocity(handle_, rb->AngularVelocity());
    }
}

// ---- shapes -----------------------------------------------------------------

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("size", size_);
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    Rebuild();
}

void BoxCollider::DescribeShape(ShapeDesc& desc, const Vector3& scale) {
    // Half extents, floored at 1e-4 so a flat box keeps some thickness: size (2, 1, 0) at scale
    // (1, 3, 1) gives (1, 1.5, 1e-4).
    const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    desc = ShapeDesc::Box({std::fmax(half.x, 1e-4f), std::fmax(half.y, 1e-4f), std::fmax(half.z, 1e-4f)});
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius_);
}

void SphereCollider::DescribeShape(ShapeDesc& desc, const Vector3& scale) {
    desc = ShapeDesc::Sphere(std::fmax(radius_ * MaxAxis(scale), 1e-4f));
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius_);
    v("height", height_);
}

void CapsuleCollider::DescribeShape(ShapeDesc& desc, const Vector3& scale) {
    const float r = std::fmax(radius_ * std::fmax(scale.x, scale.z), 1e-4f);
    // The height is at least two radii, where the capsule is just a sphere: radius 0.5 and height
    // 2 at scale (2, 0.5, 1) give r = 1 and a scaled height of 1, raised to 2.
    desc = ShapeDesc::Capsule(r, std::fmax(height_ * scale.y, 2.0f * r));
}

void MeshCollider::Awake() {
    if (MeshFilter* f = GetComponent<MeshFilter>()) {
        mesh_ = f->SharedMesh();
        f->OnMeshChanged.Subscribe(this, &MeshCollider::MeshFilter_OnMeshChanged);
    }
}

void MeshCollider::OnDestroy() {
    if (MeshFilter* f = GetComponent<MeshFilter>())
        f->OnMeshChanged.Unsubscribe(this, &MeshCollider::MeshFilter_OnMeshChanged);
}

void MeshCollider::MeshFilter_OnMeshChanged() {
    if (MeshFilter* f = GetComponent<MeshFilter>()) SetMesh(f->SharedMesh());
}

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    Rebuild();
}

void MeshCollider::DescribeShape(ShapeDesc& desc, const Vector3& scale) {
    scratch_.clear();
    indices_.clear();
    const bool convex = WantsConvex();
    if (mesh_) {
        // Sized once: a piece's collider is built from its own mesh exactly once.
        scratch_.reserve(mesh_->positions.size());
        for (const Vector3& p : mesh_->positions) scratch_.push_back(Vector3::Scale(p, scale));
        if (!convex) {  // a hull needs the points alone
            indices_.reserve(3 * mesh_->TriangleCount());
            for (const auto& sub : mesh_->subMeshes) indices_.insert(indices_.end(), sub.begin(), sub.end());
        }
    }
    // With no mesh, scratch_ is empty and the first test already holds, so mesh_ is not
    // dereferenced. A hull is judged by its points and IsEmpty, a triangle mesh by having at least
    // three indices.
    if (scratch_.size() < 4 || (convex ? mesh_->IsEmpty() : indices_.size() < 3)) {
        // Nothing to collide with: a tiny box keeps the collider valid.
        desc = ShapeDesc::Box({1e-4f, 1e-4f, 1e-4f});
        return;
    }
    desc = convex ? ShapeDesc::ConvexHull(scratch_) : ShapeDesc::TriangleMesh(scratch_, indices_);
}

}  // namespace engine
