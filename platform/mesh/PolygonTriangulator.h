#pragma once
// Triangulation of polygons with holes in the plane, shared by the cut-face builder and the prism shape.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Vector3.h"

namespace engine {

// Signed area of the closed loop points[loop[0]], points[loop[1]], ...: positive when it runs
// counter-clockwise (x right, y up). Computed in double relative to the first point.
double SignedArea(std::span<const Vector2> points, std::span<const uint32_t> loop);

// Triangulates polygons with holes: ear clipping, each hole first bridged into the outline around it.
// Corners straighter than float rounding can tell apart count as straight, so no sliver triangle is
// made across a straight run. Loops tell their role by their winding: counter-clockwise loops are outlines, clockwise
// loops are holes; a hole belongs to the smallest outline that contains it (an outline inside a hole is an island of
// its own). Loops of zero area are dropped. Loops must not cross themselves or each other; touching at a vertex is
// tolerated. Every loop edge becomes the edge of exactly one triangle and no loop point is skipped, even on a straight
// run, so the triangles meet other faces built on the same loop points without cracks. The scratch storage is kept
// between calls; reuse one triangulator to avoid allocating.
class PolygonTriangulator {
public:
    // points: positions the loops index. May grow: an outline without holes that no vertex of its own
    //   can fan (it has straight runs, say) but its centroid can, is fanned around that centroid, which is
    //   appended to `points`.
    // loopIndices, loopStarts: loop k is loopIndices[loopStarts[k] .. loopStarts[k + 1]); loopStarts
    //   holds one entry more than there are loops.
    // triangles: cleared, then filled with index triples into `points`, each counter-clockwise.
    void Triangulate(std::vector<Vector2>& points, std::span<const uint32_t> loopIndices,
                     std::span<const uint32_t> loopStarts, std::vector<uint32_t>& triangles);

private:
    struct Loop {
        uint32_t first = 0;  // into the loop index array
        uint32_t count = 0;  // points in the loop
        double area = 0.0;   // signed: > 0 outline, < 0 hole
        Vector2 min, max;    // bounding box
        int32_t owner = -1;  // for a hole: the outline loop it belongs to, or -1 when none contains it
    };
    struct Node {  // one corner of the polygon being clipped, in a circular list
        float x = 0.0f, y = 0.0f;
        uint32_t point = 0;  // index into the caller's points
        uint32_t prev = 0, next = 0;
    };

    void DescribeLoops(std::span<const Vector2> points, std::span<const uint32_t> loopIndices,
                       std::span<const uint32_t> loopStarts);
    void AssignHoles(std::span<const Vector2> points, std::span<const uint32_t> loopIndices);
    bool TryFan(std::vector<Vector2>& points, std::span<const uint32_t> loop, std::vector<uint32_t>& triangles);
    uint32_t LinkLoop(std::span<const Vector2> points, std::span<const uint32_t> loop);
    void BridgeHole(uint32_t hole, uint32_t outer);
    uint32_t FindBridge(uint32_t holeNode, uint32_t outer) const;
    uint32_t SplitRing(uint32_t a, uint32_t b);
    void ClipEars(uint32_t start, std::vector<uint32_t>& triangles);
    bool IsEar(uint32_t ear) const;
    uint32_t Rescue(uint32_t start, std::vector<uint32_t>& triangles);
    bool LocallyInside(uint32_t a, uint32_t b) const;
    double Orient(uint32_t a, uint32_t b, uint32_t c) const;
    bool Turns(const Vector2& a, const Vector2& b, const Vector2& c) const;
    bool Turns(uint32_t a, uint32_t b, uint32_t c) const;
    void Unlink(uint32_t node);
    void Emit(uint32_t a, uint32_t b, uint32_t c, std::vector<uint32_t>& triangles) const;

    // Corners whose apex lies nearer than this to the line through the other two count as straight
    // (local units): float rounding makes truly straight runs of cut points wobble by about this much.
    double flatHeight_ = 0.0;
    std::vector<Loop> loops_;
    std::vector<uint32_t> holes_;  // holes of the outline being triangulated, rightmost first
    std::vector<Node> nodes_;      // every ring node of the outline being triangulated
};

}  // namespace engine
