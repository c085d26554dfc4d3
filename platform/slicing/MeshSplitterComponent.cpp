#include "platform/slicing/MeshSplitterComponent.h"

#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshSplitter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshSplitterComponent);

namespace {
// A world plane in the local space of `t` (exact for any chain of rotations and scales).
Plane ToLocal(const Transform& t, const Plane& world) {
    const Vector3 origin = t.TransformPoint(Vector3::Zero());
    const Vector3 ax = t.TransformPoint(Vector3::Right()) - origin;
    const Vector3 ay = t.TransformPoint(Vector3::Up()) - origin;
    const Vector3 az = t.TransformPoint(Vector3::Forward()) - origin;
    const Vector3 n{Vector3::Dot(world.normal, ax), Vector3::Dot(world.normal, ay), Vector3::Dot(world.normal, az)};
    // n_local . p_local + d_local = n . p_world + d, with p_world = origin + M p_local.
    return Plane(n, Vector3::Dot(world.normal, origin) + world.distance);
}

float BoxVolume(const Mesh& m) {
    const Vector3 s = m.bounds.Size();
    return s.x * s.y * s.z;
}

// One splitter serves every split: it keeps its scratch buffers warm.
MeshSplitter& Splitter() {
    static MeshSplitter splitter;
    return splitter;
}
}  // namespace

std::vector<GameObject*> MeshSplitterComponent::SplitByPlanes(std::span<const Plane> worldPlanes) {
    std::vector<GameObject*> pieces;
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (split_ || !filter || !filter->GetMesh() || filter->GetMesh()->IsEmpty()) return pieces;
    split_ = true;

    GameObject* self = GetGameObject();
    const Transform& t = *GetTransform();
    std::vector<Plane> local;
    local.reserve(worldPlanes.size());
    for (const Plane& p : worldPlanes) local.push_back(ToLocal(t, p));
    SplitOptions options;
    options.closeCutFace = closeCutFace_;
    std::vector<Mesh> parts = Splitter().SplitByPlanes(*filter->GetMesh(), local, options);

    Rigidbody* body = GetComponent<Rigidbody>();
    const MeshCollider* collider = GetComponent<MeshCollider>();
    const float mass = body ? body->Mass() : 1.0f;
    const Vector3 angular = body ? body->AngularVelocity() : Vector3::Zero();
    float total = 0.0f;
    for (const Mesh& m : parts) total += BoxVolume(m);

    Scene& scene = *GetScene();
    for (Mesh& part : parts) {
        const float share = total > 0.0f ? BoxVolume(part) / total : 1.0f / static_cast<float>(parts.size());
        // The piece gets its own mesh and mass before it wakes, so that its collider and body are built
        // once, from the piece's mesh, rather than first from the block's.
        GameObject* piece = scene.InstantiateWith(*self, t.Parent(), [&](GameObject& copy) {
            copy.GetComponent<MeshFilter>()->SetMesh(std::make_shared<Mesh>(std::move(part)));
            // A convex block's hull, cut by the planes, is its piece's: no pass over the piece's vertices.
            MeshCollider* pieceCollider = copy.GetComponent<MeshCollider>();
            if (pieceCollider && collider) pieceCollider->CutFrom(*collider, local);
            if (Rigidbody* rb = copy.GetComponent<Rigidbody>()) rb->SetMass(mass * share);
        });
        if (Rigidbody* rb = piece->GetComponent<Rigidbody>()) {
            if (!rb->IsKinematic() && body) {
                rb->SetVelocity(body->GetPointVelocity(rb->WorldCenterOfMass()));
                rb->SetAngularVelocity(angular);
            }
        }
        pieces.push_back(piece);
    }
    scene.Destroy(self);
    if (pieces.size() >= 2) OnSplit.Invoke(pieces);
    return pieces;
}

}  // namespace engine
