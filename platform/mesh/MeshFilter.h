#pragma once
// MeshFilter: holds the mesh of a scene object, for its renderer and its mesh collider.
//
// Meshes are shared between copies until one is replaced (Instantiate copies the
// pointer; a split gives each piece a mesh of its own). In scene files a mesh is
// written as a shape: {"box": [sx, sy, sz]} (full sizes, optional "segments"), or
// {"prism": [[x, y], ...], "depth": d, "holes": [[[x, y], ...]]} (extruded along z).

#include <memory>

#include "platform/core/Event.h"
#include "platform/mesh/Mesh.h"
#include "platform/scene/Component.h"

namespace engine {

class MeshFilter final : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    const Mesh* GetMesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    // Replaces the mesh and tells the listeners (the mesh collider rebuilds its shape).
    void SetMesh(std::shared_ptr<Mesh> mesh);
    Event<> OnMeshChanged;  // after SetMesh

    void Fields(FieldVisitor& v) override { v("mesh", mesh_); }

private:
    std::shared_ptr<Mesh> mesh_;
};

template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static constexpr const char* KIND = "a mesh: {\"box\": [x, y, z]} or {\"prism\": [[x, y], ...], \"depth\": d}";
    static bool Read(std::shared_ptr<Mesh>& f, const FieldReader& r);
    // Dumps describe the mesh ({"triangles": n}); they do not rebuild it.
    static void Write(const std::shared_ptr<Mesh>& f, FieldWriter& w);
    static void Copy(std::shared_ptr<Mesh>& d, const std::shared_ptr<Mesh>& s, const CloneMap&) { d = s; }
};

}  // namespace engine
