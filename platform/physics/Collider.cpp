/*
 * Turns a collider component's fields, its transform's scale and a Rigidbody beside it into a
 * collider in the scene's PhysicsWorld. Enabling, resizing or changing the mesh all end in
 * Rebuild, which has the subclass describe its shape and then either creates the world collider or
 * updates the one there. The handle and the scene pointer are set together on entry and cleared
 * together on disable, so a null pointer means not in the world. Mesh colliders add a cache of
 * hull corners that pieces cut from them can start from.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeHull.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(SphereCollider);
ENGINE_REGISTER_COMPONENT(CapsuleCollider);
ENGINE_REGISTER_COMPONENT(MeshCollider);

namespace {
// Mirrored objects have negative scale axes, while shape sizes must be positive.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxAxis(const Vector3& v) { return std::fmax(v.x, std::fmax(v.y, v.z)); }
// A mesh whose enclosed volume falls short of its hull's by no more than this share counts as convex.
constexpr float CONVEX_VOLUME_SHARE = 1e-4f;
}  // namespace

void Collider::Fields(FieldVisitor& v) {
    v("isTrigger", isTrigger_);
    v("center", center_);
    v("friction", friction_, AtLeast(0));
}

Rigidbody* Collider::AttachedRigidbody() const { return GetComponent<Rigidbody>(); }

// A kinematic Rigidbody counts too, not just a dynamic one.
bool Collider::WantsConvex() const { return AttachedRigidbody() != nullptr; }

void Collider::SetTrigger(bool on) {
    isTrigger_ = on;
    // Outside the world only the flag changes; the next Rebuild passes it on.
    if (physics_) physics_->World().SetTrigger(handle_, on);
}

Bounds Collider::GetBounds() const {
    if (physics_ && physics_->World().IsValid(handle_)) return physics_->World().GetBounds(handle_);
    return Bounds(GetTransform()->Position(), Vector3::Zero());
}

void Collider::OnEnable() { Rebuild(); }

void Collider::OnDisable() {
    if (!physics_) return;
    if (physics_->World().IsValid(handle_)) physics_->World().DestroyCollider(handle_);
    physics_->Unregister(this);
    physics_ = nullptr;
    handle_ = {};
}

void Collider::Rebuild() {
    // Setters may call this at any time. While inactive nothing happens, since OnEnable rebuilds
    // from the current fields.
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
        // Shape goes before motion: an object that gained a Rigidbody gets its hull before it
        // starts to move. One that lost it was made static just above, before its triangle mesh
        // arrives.
        world.SetShape(handle_, desc.shape);
        world.SetCenter(handle_, Vector3::Scale(center_, scale));
        if (world.GetMotion(handle_) != motion) world.SetMotion(handle_, motion);
        if (rb) world.SetMass(handle_, rb->Mass());
        world.SetTrigger(handle_, isTrigger_);
        // Pose and layer are not sent here; PhysicsScene compares them with its mirror and pushes
        // changes before the next step.
        return;
    }
    desc.motion = motion;
    desc.mass = rb ? rb->Mass() : 1.0f;
    desc.position = t->Position();
    desc.rotation = t->Rotation();
    desc.center = Vector3::Scale(center_, scale);
    desc.layer = GetGameObject()->Layer();
    desc.isTrigger = isTrigger_;
    // Hits and trigger reports carry this id, and PhysicsScene::ColliderOf resolves it back to the
    // component.
    desc.userId = Id();
    desc.friction = friction_;
    handle_ = world.CreateCollider(desc);
    physics_ = &ps;
    // Register mirrors the pose just given to the world, so the first push sees no move.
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
    const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    // The shape takes half extents, floored so a flat box keeps some thickness: size (1, 0, 2) at
    // scale (2, 1, 1) gives (1, 0.0001, 1).
    desc = ShapeDesc::Box({std::fmax(half.x, 1e-4f), std::fmax(half.y, 1e-4f), std::fmax(half.z, 1e-4f)});
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius_);
}

void SphereCollider::DescribeShape(ShapeDesc& desc, const Vector3& scale) {
    // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes 1.5.
    desc = ShapeDesc::Sphere(std::fmax(radius_ * MaxAxis(scale), 1e-4f));
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius_);
    v("height", height_);
}

void CapsuleCollider::DescribeShape(ShapeDesc& desc, const Vector3& scale) {
    const float r = std::fmax(radius_ * std::fmax(scale.x, scale.z), 1e-4f);
    // Height can't drop below the two caps. Radius 0.5 and height 2 at scale (3, 1, 1) give r =
    // 1.5 and a height raised from 2 to 3, which is a sphere.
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
    // Corners belong to one mesh object; passing the same pointer again keeps them, though the
    // shape is still rebuilt.
    if (mesh != mesh_) corners_.clear(), convex_ = false;
    mesh_ = std::move(mesh);
    Rebuild();
}

void MeshCollider::CutFrom(const MeshCollider& parent, std::span<const Plane> localPlanes) {
    parentCorners_.clear();
    cutPlanes_.clear();
    // With both lists left empty, HullPoints works from the piece's own vertices.
    if (parent.corners_.empty() || !parent.convex_) return;
    parentCorners_ = parent.corners_;
    cutPlanes_.assign(localPlanes.begin(), localPlanes.end());
}

// Needs a non-null mesh_. The span views the mesh or corners_, so it holds only until either
// changes.
std::span<const Vector3> MeshCollider::HullPoints() {
    const std::vector<Vector3>& positions = mesh_->positions;
    if (positions.size() < HULL_CORNERS_FROM) return positions;
    if (!corners_.empty()) return corners_;
    if (!parentCorners_.empty()) {
        // A piece of a convex block is convex: the block's hull cut by each plane, on the piece's side (where
        // the mean of its vertices lies; a piece of a plane that missed the block is the whole block).
        double x = 0, y = 0, z = 0;
        for (const Vector3& p : positions) x += p.x, y += p.y, z += p.z;
        const double count = static_cast<double>(positions.size());
        const Vector3 mean{static_cast<float>(x / count), static_cast<float>(y / count), static_cast<float>(z / count)};
        for (const Plane& plane : cutPlanes_) {
            // Each pass reads parentCorners_ and writes corners_, then the swap makes the result
            // the next plane's input. The swap after the loop brings the final set back, or the
            // parent's corners unchanged if there were no planes.
            ClipHullCorners(parentCorners_, plane, plane.GetDistanceToPoint(mean) > 0.0f, corners_);
            parentCorners_.swap(corners_);
        }
        corners_.swap(parentCorners_);
        convex_ = true;
    } else {
        const float hullVolume = ComputeHullCorners(positions, corners_);
        // A hull volume of 2 needs a mesh volume of at least 1.9998. A flat hull or a negative
        // signed volume never counts as convex.
        convex_ = hullVolume > 0.0f && mesh_->SignedVolume() >= hullVolume * (1.0f - CONVEX_VOLUME_SHARE);
    }
    // The parent's data serves one build; a different mesh set later must get its hull from its
    // own vertices.
    parentCorners_ = {};
    cutPlanes_ = {};
    return corners_;
}

void MeshCollider::DescribeShape(ShapeDesc& desc, const Vector3& scale) {
    scratch_.clear();
    indices_.clear();
    const bool convex = WantsConvex();
    if (mesh_) {
        // Sized once: a piece's collider is built from its own mesh exactly once.
        const std::span<const Vector3> points = convex ? HullPoints() : std::span<const Vector3>(mesh_->positions);
        scratch_.reserve(points.size());
        for (const Vector3& p : points) scratch_.push_back(Vector3::Scale(p, scale));
        if (!convex) {  // a hull needs the points alone
            indices_.reserve(3 * mesh_->TriangleCount());
            // Sub-meshes index the same positions, so their lists join without offsets.
            for (const auto& sub : mesh_->subMeshes) indices_.insert(indices_.end(), sub.begin(), sub.end());
        }
    }
    // Without a mesh scratch_ is empty, so the first test decides and mesh_ is not dereferenced. A
    // solid needs four points, a triangle mesh at least one triangle.
    if (scratch_.size() < 4 || (convex ? mesh_->IsEmpty() : indices_.size() < 3)) {
        // Nothing to collide with: a tiny box keeps the collider valid.
        desc = ShapeDesc::Box({1e-4f, 1e-4f, 1e-4f});
        return;
    }
    desc = convex ? ShapeDesc::ConvexHull(scratch_) : ShapeDesc::TriangleMesh(scratch_, indices_);
}

}  // namespace engine
