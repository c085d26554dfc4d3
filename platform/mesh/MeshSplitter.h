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
    // Local units. Vertices nearer the plane than this count as lying on it, so no sliver is cut next to
    // them. Far from the origin it grows to a few float spacings of the mesh's largest coordinate.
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
    // a face flush with the plane stays on its block; with the cap, facing is read on the cap's own
    // in-plane coordinates, and a triangle there thinner than the snapping distance (a wall sliver seen
    // edge-on) goes with the side of the neighbours across most of its edges, so no edge folds.
    //
    // Slivers: each vertex is classified once, by its position, and vertices within the snapping distance
    // (options.epsilon, see there) count as on the plane. A plane that would cut off nothing thicker than
    // that (the whole mesh lies within it, or a part holds less volume than a cone of that height over
    // its cap, as a needle left by an earlier cut does) cuts nothing: the whole mesh comes out on one side.
    //
    // Each crossed triangle is cut in two or three. The point where the plane crosses an edge depends only
    // on the edge's two end positions (interpolated from the positive end, in double), so every triangle
    // along the edge, on either side, and the cap get the same point, bit for bit; within a part it is
    // one vertex per edge (keyed by the edge's vertex pair), with interpolated normal and uv.
    //
    // Sub-meshes: each part keeps the input's sub-mesh list (a triangle stays in its sub-mesh). With
    // options.closeCutFace, each part's opening is closed by a cap in sub-mesh `cutFaceSubMesh`: the
    // input's own cut-face sub-mesh when it is itself a piece, else a new one after the input's. Cap
    // normals are -plane normal on the positive part and +plane normal on the negative part; cap uvs are
    // a planar projection onto the plane (local units). Caps are triangulated on the plane, concave
    // outlines, several loops and holes included, on exactly the points of the walls. For the caps to
    // close, the input must be closed exactly (Mesh::CountOpenEdges() == 0: every edge met by an opposite
    // edge between bit-identical positions) and wound outward; then both parts are exactly closed and
    // wound outward too, and their volumes add up to the input's (up to the rounding of the cut points to
    // float), after any number of cuts.
    //
    // Bounds of both outputs are recalculated. The outputs must be distinct from `mesh` and each other;
    // their previous contents are replaced. Allocation: each non-empty output's positions, normals, uvs,
    // sub-mesh list and sub-mesh index arrays are each allocated once at final size (not at all when the
    // output already has the capacity). Time is linear in the triangle count, plus the cap triangulation:
    // linear for caps that can be fanned from a vertex or their centroid (every convex cap), O(n log n)
    // in the cap's vertex count otherwise (see PolygonTriangulator).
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
    // A triangle lying in the plane too thin, as the cap sees it, for its turn to tell which way it faces.
    struct FlatTriangle {
        uint32_t v[3];     // input vertices
        uint32_t subMesh;  // the input sub-mesh it came from
    };
    // A directed segment on the plane, by its end positions.
    struct SegmentKey {
        Vector3 from, to;
        bool operator==(const SegmentKey& o) const { return from == o.from && to == o.to; }
    };
    struct SegmentKeyHasher {
        static uint64_t Hash(const SegmentKey& k);
    };
    struct SideCounts {
        size_t positive = 0, negative = 0;  // vertices strictly on each side
        double reach[2] = {0.0, 0.0};       // per part: the farthest its vertices lie past the plane
        double snap = 0.0;                  // snapping distance used (local units)
    };

    SideCounts MeasureDistances(const Mesh& mesh, const Plane& plane, float epsilon);
    static bool KeepWhole(const Mesh& mesh, Mesh& side);
    bool IsSliver(int side, const Plane& plane, double snap) const;
    void BeginParts(const Mesh& mesh);
    void SplitSubMesh(const std::vector<uint32_t>& indices);
    void SplitCrossing(const uint32_t (&v)[3]);
    void SplitThroughVertex(const uint32_t (&v)[3], const int (&sign)[3], int onPlane);
    void SplitTwoEdges(const uint32_t (&v)[3], const int (&sign)[3], int lone);
    void KeepInPlane(const uint32_t (&v)[3]);
    void KeepFlatTriangles();
    void KeepInPlaneOn(int side, const uint32_t (&v)[3]);
    uint32_t PartVertex(int side, uint32_t vertex);
    uint32_t CopyVertex(int side, uint32_t vertex);
    void AddOnPlaneEdge(const uint32_t (&v)[3]);
    void AddNegativeOnPlaneEdge(const uint32_t (&v)[3]);
    const CutVertex& Cut(uint32_t a, uint32_t b);
    void AddTriangle(int side, uint32_t a, uint32_t b, uint32_t c);
    void AddSegment(const Vector3& from, const Vector3& to);
    void AddCutFaces(const Mesh& mesh, const Plane& plane);
    static void WritePart(const Part& part, Mesh& out);

    // State of the split in progress; `mesh_` lives only for one Split call.
    const Mesh* mesh_ = nullptr;
    Vector3 planeNormal_;  // unit
    bool capping_ = false;
    std::vector<double> distances_;   // per input vertex: signed distance, exactly 0 within epsilon
    std::vector<uint8_t> sideFlags_;  // per input vertex: ABOVE, BELOW or ON_PLANE (see the .cpp)
    std::vector<uint32_t> remap_;     // per input vertex and part (2 v + side): its index there, or none
    Part parts_[2];                   // [0] positive, [1] negative
    ScratchArray<uint32_t>* target_[2] = {nullptr, nullptr};  // per part: indices of the sub-mesh being split
    StampedHashMap<EdgeKey, CutVertex, EdgeKeyHasher> cuts_;
    CutFaceBuilder cutFace_;
    double snap_ = 0.0;               // snapping distance of the split in progress (local units)
    uint32_t subMesh_ = 0;            // input sub-mesh being split
    std::vector<FlatTriangle> flat_;  // in-plane triangles whose side waits for their neighbours
    // Edges on the plane of negative triangles, two ends each, in those triangles' winding: the
    // counterpart of the cap's segments, kept only for the flat triangles to be told their neighbours.
    std::vector<Vector3> negativeEdges_;
    // Directed edges on the plane so far, by their end positions: 1 for the positive part's, 2 for the
    // negative part's.
    StampedHashMap<SegmentKey, uint8_t, SegmentKeyHasher> segmentSet_;
};

}  // namespace engine
