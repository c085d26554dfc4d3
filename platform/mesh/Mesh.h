#pragma once
// Triangle mesh in an object's local space, plus the block shapes level designers build from.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Vector3.h"

namespace engine {

// A triangle mesh: vertex attributes in parallel arrays, triangles grouped into sub-meshes, one per
// material. Positions are in local units (metres at scale 1). Triangles are counter-clockwise seen from
// outside, so a closed mesh has a positive SignedVolume(). The mesh owns all its storage; copying it
// copies everything.
struct Mesh {
    std::vector<Vector3> positions;  // local units
    std::vector<Vector3> normals;    // unit length, one per position
    std::vector<Vector2> uvs;        // texture coordinates, one per position
    // Per sub-mesh, index triples into the vertex arrays. Sub-mesh 0 is the block's outer surface.
    std::vector<std::vector<uint32_t>> subMeshes;
    // Index of the sub-mesh holding faces made by cuts (drawn in the block's inner colour), or -1 while
    // the mesh has never been cut.
    int32_t cutFaceSubMesh = -1;
    Bounds bounds;  // of the positions; only as fresh as the last RecalculateBounds()

    // Box of `size` (full edge lengths) centred on the origin: 24 vertices (4 per face, so each face has
    // its own normal and 0..1 uvs), 12 triangles in sub-mesh 0. With `segments` > 1 every face is a
    // segments x segments grid instead (vertices shared inside a face), 12 * segments^2 triangles.
    static Mesh Box(const Vector3& size, int segments = 1);
    // Block extruded along z from a polygon in the xy plane, centred on z = 0, `depth` deep (> 0).
    // The outline may be concave and run either way round (it must not cross itself); front and back
    // faces are triangulated, side walls get one flat normal per outline edge. Uvs: x, y on the front and
    // back, (distance along the outline, z) on the walls.
    static Mesh Prism(const std::vector<Vector2>& outline, float depth);
    // The same with holes through the block; each hole lies inside the outline, holes do not overlap.
    static Mesh Prism(const std::vector<Vector2>& outline, const std::vector<std::vector<Vector2>>& holes, float depth);

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const;
    bool IsEmpty() const { return TriangleCount() == 0; }
    // Removes every vertex and sub-mesh (keeps the vectors' capacity) and forgets the cut-face sub-mesh.
    void Clear();
    void RecalculateBounds();
    // Volume enclosed by the triangles (divergence theorem; local units cubed, accumulated in double).
    // Positive for a closed, outward-wound mesh; meaningless for an open one.
    float SignedVolume() const;
    // Edges left unmatched once positions within `weldEpsilon` are merged: for each pair of merged points
    // a, b, |uses of a -> b - uses of b -> a|, summed. 0 for a closed, consistently wound mesh (the
    // watertightness check of cut pieces); a hole's rim or a flipped triangle shows up here. Edges whose
    // ends merge into one point are ignored.
    size_t CountOpenEdges(float weldEpsilon) const;
    // The same with no tolerance: points are merged only where their positions are exactly equal. 0 when
    // every directed edge is met by its reverse between bit-identical points: the mesh is closed as it
    // stands, with nothing left for a later weld to fix.
    size_t CountOpenEdges() const;
};

}  // namespace engine
