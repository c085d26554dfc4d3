#pragma once
// Collider components: the scene side of a collider in the scene's PhysicsWorld.
//
// A collider lives in the world while it is enabled and its object active. Its
// motion follows a Rigidbody on the same object: none → static, kinematic →
// kinematic, else dynamic. Shapes are given in the object's local units and
// scaled by the transform's world scale. The world sees the collider on its
// object's layer. Trigger reports reach every enabled Behaviour on both objects
// (OnTriggerEnter / Stay / Exit); a pair whose side was destroyed or disabled
// ends without an Exit report.

#include <span>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/physics/WorldTypes.h"
#include "platform/scene/Component.h"

namespace engine {

class PhysicsScene;
class Rigidbody;

class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    // World-space box around the collider as it stands now (empty box at the object when not in the world).
    Bounds GetBounds() const;
    // The rigid body on the same object, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // Handle in the scene's world; null while not in the world.
    ColliderHandle Handle() const { return handle_; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

    // Physics plumbing: puts the collider in the world, or brings the one there up to date.
    virtual void Rebuild();

protected:
    // Writes the shape in world scale into `desc` (points kept alive in `scratch_`).
    virtual void DescribeShape(ShapeDesc& desc, const Vector3& scale) = 0;
    bool WantsConvex() const;  // moving bodies need a convex shape

    std::vector<Vector3> scratch_;  // scaled points handed to the world during a rebuild

    ColliderHandle handle_;            // in the scene's world
    PhysicsScene* physics_ = nullptr;  // the scene's physics while in the world

private:
    friend class PhysicsScene;
    bool isTrigger_ = false;
    Vector3 center_;         // offset of the shape in the object's local frame (local units)
    float friction_ = 0.6f;  // Coulomb coefficient (a contact uses the product of both sides); fixed once in the world
};

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vector3 Size() const { return size_; }
    void SetSize(const Vector3& s);
    void Fields(FieldVisitor& v) override;

protected:
    void DescribeShape(ShapeDesc& desc, const Vector3& scale) override;

private:
    Vector3 size_ = Vector3::One();  // full edge lengths, local units
};

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    void Fields(FieldVisitor& v) override;

protected:
    void DescribeShape(ShapeDesc& desc, const Vector3& scale) override;

private:
    float radius_ = 0.5f;  // local units; scaled by the largest axis scale
};

class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    void Fields(FieldVisitor& v) override;

protected:
    void DescribeShape(ShapeDesc& desc, const Vector3& scale) override;

private:
    float radius_ = 0.5f;  // local units
    float height_ = 2.0f;  // end to end along local y, caps included
};

// Uses the MeshFilter's mesh of the same object: a convex hull when the object
// moves (it has a Rigidbody), a triangle mesh when it is static.
//
// The hull of a mesh of HULL_CORNERS_FROM vertices or more is built from its corners alone, found once
// per mesh in linear time (ShapeHull.h); a piece cut from such a block that is convex gets the block's
// corners cut by the plane, never a pass over its own vertices. Smaller meshes (every shipped block)
// hand all their vertices to the hull, the same hull either way.
class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    static constexpr size_t HULL_CORNERS_FROM = 512;  // vertices

    void Awake() override;
    void OnDestroy() override;
    // Uses this mesh instead of the filter's until the filter's mesh changes again.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const Mesh* GetMesh() const { return mesh_.get(); }
    // Marks this collider's object as a piece cut from `parent`'s by `localPlanes` (in the parent's local
    // frame, which its pieces share). When the parent knows its hull's corners and is convex, this
    // collider's hull is those corners cut by the planes, on the side its mesh lies. Call before the
    // piece's collider is first built (the splitter does, before the piece wakes).
    void CutFrom(const MeshCollider& parent, std::span<const Plane> localPlanes);

protected:
    void DescribeShape(ShapeDesc& desc, const Vector3& scale) override;

private:
    void MeshFilter_OnMeshChanged();
    // The points whose hull is the collider (local units): the mesh's own, or its hull's corners.
    std::span<const Vector3> HullPoints();

    std::shared_ptr<Mesh> mesh_;     // shared with the MeshFilter
    std::vector<uint32_t> indices_;  // all sub-meshes' triangles, handed to the world during a rebuild
    // Corners of mesh_'s convex hull (local units), for meshes of HULL_CORNERS_FROM vertices or more;
    // empty until the first convex build of that mesh. Never copied to pieces (not a field).
    std::vector<Vector3> corners_;
    bool convex_ = false;                 // mesh_ encloses its hull's volume: a cut of it is its hull cut
    std::vector<Vector3> parentCorners_;  // a convex parent's corners, until this piece's are built from them
    std::vector<Plane> cutPlanes_;        // the planes that cut this piece from that parent (its local frame)
};

}  // namespace engine
