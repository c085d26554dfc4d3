#pragma once
// Builds the face that closes the opening a plane cut leaves in a closed mesh.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Vector3.h"
#include "platform/mesh/PolygonTriangulator.h"
#include "platform/mesh/StampedHashMap.h"

namespace engine {

// Collects the edges that border the opening on the plane, joins their ends where the positions are
// exactly equal (no tolerance: the splitter computes each cut point once, so the walls and the face share
// bit-identical points, and points that merely lie close stay apart as they do in the walls), drops pairs
// of edges that cancel (a -> b against b -> a, as where a face lying in the plane meets the cut), chains
// the rest into closed loops and triangulates them on the plane, holes included. Every loop edge is the
// edge of exactly one face triangle, so a closed input gives closed pieces. Scratch storage is kept
// between cuts.
//
// Orientation: segments are fed in the direction they run in the positive part's triangles; the loops
// they form then run counter-clockwise around the plane normal for outlines (clockwise for holes), and
// the triangles come out counter-clockwise around the normal: as they are for the negative part's cap,
// reversed for the positive part's.
class CutFaceBuilder {
public:
    // Starts a new face on `plane` (unit normal).
    void Begin(const Plane& plane);
    // One edge on the plane of a triangle on the positive side, in that triangle's winding.
    void AddSegment(const Vector3& from, const Vector3& to) { segments_.insert(segments_.end(), {from, to}); }
    // Which way the triangle (a, b, c), all three on the plane, turns as this face sees it: > 0
    // counter-clockwise around the plane normal, < 0 clockwise, 0 flat. Taken on the same rounded
    // in-plane coordinates the loops are triangulated on, so a triangle is never kept on one side while
    // the face takes it as facing the other.
    double Turn(const Vector3& a, const Vector3& b, const Vector3& c) const;
    // The segments added since Begin, two ends each.
    std::span<const Vector3> Segments() const { return segments_; }
    // Welds, chains and triangulates the segments added since Begin. Ends of chains that do not close
    // (the mesh was open) are left out of the face.
    void Build();

    // The face, valid after Build() until the next Begin(): vertex positions on the plane, their uvs
    // (planar projection onto the plane's own axes, local units) and triangles (index triples into both).
    std::span<const Vector3> Positions() const { return positions_; }
    std::span<const Vector2> Uvs() const { return uvs_; }
    std::span<const uint32_t> Triangles() const { return triangles_; }

private:
    struct Edge {
        uint32_t from, to;  // point ids
    };
    // Hashes a position by its exact value (+0 and -0 alike).
    struct PositionHasher {
        static uint64_t Hash(const Vector3& p);
    };

    Vector2 Project(const Vector3& p) const;
    uint32_t PointId(const Vector3& p);
    void JoinSegments();
    void CancelOpposites();
    void ChainLoops();
    uint32_t NextEdge(uint32_t edge) const;
    void EmitFace();

    Plane plane_;
    Vector3 axisU_, axisV_;                                       // in-plane axes, axisU_ x axisV_ == plane normal
    std::vector<Vector3> segments_;                               // two ends per segment
    StampedHashMap<Vector3, uint32_t, PositionHasher> pointIds_;  // position -> point id
    std::vector<Vector3> points_;                                 // per point id: its position
    std::vector<Vector2> points2d_;      // per point id (plus centre points the triangulator adds)
    std::vector<Edge> edges_;            // segments between distinct points
    std::vector<uint32_t> outStart_;     // per point: first entry of its outgoing edges in outEdges_
    std::vector<uint32_t> outEdges_;     // edge ids grouped by their start point
    std::vector<uint8_t> available_;     // per edge: not cancelled and not chained yet
    std::vector<uint32_t> loopIndices_;  // point ids of all loops, one after another
    std::vector<uint32_t> loopStarts_;   // first entry of each loop in loopIndices_, plus the end
    PolygonTriangulator triangulator_;
    std::vector<uint32_t> pointTriangles_;  // triangles as point ids
    std::vector<uint32_t> vertexOfPoint_;   // point id -> face vertex, or none
    std::vector<Vector3> positions_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> triangles_;
};

}  // namespace engine
