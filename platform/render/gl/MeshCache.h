#pragma once
// MeshCache: the GPU copies of the meshes being drawn, keyed by the shared Mesh.
//
// A mesh is uploaded the first time it is drawn (vertex array with position,
// normal and uv interleaved, one index buffer holding every sub-mesh in turn)
// and kept while its shared_ptr lives. Meshes are treated as immutable once set on
// a MeshFilter (a split gives each piece a new mesh); a mesh whose vertex or index
// count changed is uploaded again. Prune() frees the copies of meshes that died.
// Needs the GL context to be current in every call, destruction included.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/mesh/Mesh.h"

namespace engine::gl {

// One uploaded mesh.
struct GpuMesh {
    struct Range {
        uint32_t first = 0;  // index of the sub-mesh's first index in the index buffer
        uint32_t count = 0;  // indices (3 per triangle)
    };
    uint32_t vao = 0;
    uint32_t vbo = 0;
    uint32_t ibo = 0;
    std::vector<Range> subMeshes;  // in the mesh's sub-mesh order
    int32_t cutFaceSubMesh = -1;   // as Mesh::cutFaceSubMesh
    size_t vertexCount = 0;
    size_t indexCount = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy of `mesh` (uploaded now when new or changed). Valid until Prune() or the
    // next Get of a changed mesh. `mesh` must not be null.
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the copies of meshes no shared_ptr holds any more.
    void Prune();
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;  // tells a dead mesh from a new one at the same address
        GpuMesh gpu;
    };
    void Upload(const Mesh& mesh, GpuMesh& gpu);  // through the scratch buffers
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<float> vertexScratch_;    // interleaved vertices of the mesh being uploaded
    std::vector<uint32_t> indexScratch_;  // its indices
};

}  // namespace engine::gl
