#pragma once
// Splitting meshes by planes, with the cut faces closed.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/mesh/CutFace.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/ScratchArray.h"
#include "platform/mesh/StampedHashMap.h"

namespace engine {

// How a split treats the cut.
struct SplitOptions {
    bool closeCutFace = true;  // close each part's opening with a cap, in the cut-face sub-mesh
    // Local units. Vertices nearer the plane than this count as lying on it (no sliver cuts next to
    // them), and cut-face points nearer each other than this are merged when the cap is chained.
    float epsilon = 1e-5f;
};

// Splits meshes by planes given in the mesh's local space. The splitter keeps its scratch buffers
// between calls, so hold one and reuse it: after it has split a mesh of a given size, splitting meshes
// up to that size allocates nothing but the results' own storage. Not thread-safe; one per thread.
class MeshSplitter {
public:
    // Splits `mesh` by `plane` (local space; the normal need not be unit length, it is normalised here
    // together with the distance, so a world plane carried through a scaled transform works).
    //
    // Returns false when the plane is unusable (zero or non-finite normal, non-finite distance): nothing
    // is split and both outputs are left empty. Otherwise returns true with `positive` holding the part
    // where Dot(normal, p) + distance > 0 and `negative` the rest. A part is empty (IsEmpty()) when no
    // triangle lies on its side: a plane that misses the mesh, or only touches it, gives a copy of the
    // whole mesh on one side and an empty other side. The caller decides what to make of that; every
    // non-empty part is a piece. Triangles lying in the plane stay with the side they face away from, so
    // a face flush with the plane stays on its block.
    //
    // Each crossed triangle is cut in two or three; an edge cut once gives one new vertex shared by
    // every triangle of that part along the edge (keyed by the edge's vertex pair), with interpolated
    // normal and uv. Vertices within options.epsilon of the plane count as on it.
    //
    // Sub-meshes: each part keeps the input's sub-mesh list (a triangle stays in its sub-mesh). With
    // options.closeCutFace, each part's opening is closed by a cap in sub-mesh `cutFaceSubMesh`: the
    // input's own cut-face sub-mesh when it is itself a piece, else a new one after the input's. Cap
    // normals are -plane normal on the positive part and +plane normal on the negative part; cap uvs are
    // a planar projection onto the plane (local units). Caps are triangulated on the plane, concave
    // outlines, several loops and holes included. For the caps to close, the input must be closed (every
    // edge met by an opposite edge once positions within epsilon are merged) and wound outward; then
    // both parts are closed and wound outward too, and their volumes add up to the input's.
    //
    // Bounds of both outputs are recalculated. The outputs must be distinct from `mesh` and each other;
    // their previous contents are replaced. Allocation: each non-empty output's positions, normals, uvs,
    // sub-mesh list and sub-mesh index arrays are each allocated once at final size (not at all when the
    // output already has the capacity). Time is linear in the triangle count, plus the cap triangulation:
    // linear for caps that can be fanned from a vertex or their centroid (every convex cap), ear clipping
    // (quadratic in the cap's vertex count) otherwise.
    bool Split(const Mesh& mesh, const Plane& plane, Mesh& positive, Mesh& negative, const SplitOptions& options = {});

    // Cuts `mesh` by each plane in turn, every current part by every plane, and returns the non-empty
    // parts (just a copy of `mesh` when no plane crosses it; nothing for an empty mesh). Unusable planes
    // are skipped.
    std::vector<Mesh> SplitByPlanes(const Mesh& mesh, std::span<const Plane> planes, const SplitOptions& options = {});

private:
    // One vertex of a part under construction, attributes side by side so that adding one is one write.
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
    };
    // A part under construction; sub-mesh arrays beyond subMeshCount are kept only for their memory.
    struct Part {
        ScratchArray<Vertex> vertices;
        std::vector<ScratchArray<uint32_t>> subMeshes;
        size_t subMeshCount = 0;  // sub-meshes in use
        int32_t cutFaceSubMesh = -1;
    };
    struct EdgeKey {
        uint32_t low, high;  // vertex indices of the input, low < high
        bool operator==(const EdgeKey& o) const { return low == o.low && high == o.high; }
    };
    struct EdgeKeyHasher {
        static uint64_t Hash(const EdgeKey& k) { return MixHash(uint64_t{k.low} << 32 | k.high); }
    };
    struct CutVertex {
        uint32_t index[2];  // the new vertex in the positive [0] and negative [1] part
    };
    struct SideCounts {
        size_t positive = 0, negative = 0;  // vertices strictly on each side
    };

    SideCounts MeasureDistances(const Mesh& mesh, const Plane& plane, float epsilon);
    void BeginParts(const Mesh& mesh);
    void SplitSubMesh(const std::vector<uint32_t>& indices);
    void SplitCrossing(const uint32_t (&v)[3]);
    void SplitThroughVertex(const uint32_t (&v)[3], const int (&sign)[3], int onPlane);
    void SplitTwoEdges(const uint32_t (&v)[3], const int (&sign)[3], int lone);
    void KeepInPlane(const uint32_t (&v)[3]);
    uint32_t PartVertex(int side, uint32_t vertex);
    uint32_t CopyVertex(int side, uint32_t vertex);
    void AddOnPlaneEdge(const uint32_t (&v)[3]);
    const CutVertex& Cut(uint32_t a, uint32_t b);
    void AddTriangle(int side, uint32_t a, uint32_t b, uint32_t c);
    void AddSegment(const Vector3& from, const Vector3& to);
    void AddCutFaces(const Mesh& mesh, const Plane& plane);
    static void WritePart(const Part& part, Mesh& out);

    // State of the split in progress; `mesh_` lives only for one Split call.
    const Mesh* mesh_ = nullptr;
    Vector3 planeNormal_;  // unit
    bool capping_ = false;
    std::vector<float> distances_;    // per input vertex: signed distance, exactly 0 within epsilon
    std::vector<uint8_t> sideFlags_;  // per input vertex: ABOVE, BELOW or ON_PLANE (see the .cpp)
    std::vector<uint32_t> remap_;     // per input vertex and part (2 v + side): its index there, or none
    Part parts_[2];                   // [0] positive, [1] negative
    ScratchArray<uint32_t>* target_[2] = {nullptr, nullptr};  // per part: indices of the sub-mesh being split
    StampedHashMap<EdgeKey, CutVertex, EdgeKeyHasher> cuts_;
    CutFaceBuilder cutFace_;
};

}  // namespace engine
