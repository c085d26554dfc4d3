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
//
// Robustness: the points are snapped to an integer grid of 2^28 steps across the loops' extent and every
// orientation and inside test is exact on that grid, so rounding can never make two tests disagree.
// Corners straighter than float rounding can tell apart count as straight, so no sliver triangle is made
// across a straight run.
//
// Loops tell their role by their winding: counter-clockwise loops are outlines, clockwise loops are holes;
// a hole belongs to the smallest outline that contains it (an outline inside a hole is an island of its
// own); a hole in no outline covers nothing, unless the caller asks for every loop to be covered (see
// Triangulate). A loop of zero area (all its points on one line) is an outline of its own and gets flat
// triangles, so that its edges are covered too; so does a loop narrower everywhere than the straightness
// tolerance (a slit run out and back, a sliver), clipped at its flat corners, whose fan or ears would
// cover its sides twice, folded. Loops must not cross themselves or each other; touching at a vertex is tolerated (a hole touching its outline is joined to it there). Every loop edge becomes
// the edge of exactly one triangle and no loop point is skipped, even on a straight run, so the triangles
// meet other faces built on the same loop points without cracks.
//
// Time: O(n log n) for n loop points in the usual case. An outline without holes that can be fanned from
// a vertex or its centroid (every convex one) is fanned in O(n). Otherwise candidate ears wait in a queue
// (a corner is tested again only when a neighbour is clipped) and each test visits, through a z-order
// index of the ring, only the ring points inside the ear's box; bridging costs O(n) per hole. The scratch
// storage is kept between calls; reuse one triangulator to avoid allocating.
class PolygonTriangulator {
public:
    // points: positions the loops index. May grow: an outline without holes that no vertex of its own
    //   can fan (it has straight runs, say) but its centroid can, is fanned around that centroid, which is
    //   appended to `points`.
    // loopIndices, loopStarts: loop k is loopIndices[loopStarts[k] .. loopStarts[k + 1]); loopStarts
    //   holds one entry more than there are loops.
    // triangles: cleared, then filled with index triples into `points`, each counter-clockwise.
    // holesInNoOutline: what a clockwise loop that no outline contains gets. Skip: nothing. Cover: flat or
    //   clockwise triangles in the loop's own direction, so that its edges are covered too (a cut face
    //   uses this: there such a loop is a sliver outline that rounding turned round, and it must be closed).
    enum class Orphans { Skip, Cover };
    void Triangulate(std::vector<Vector2>& points, std::span<const uint32_t> loopIndices,
                     std::span<const uint32_t> loopStarts, std::vector<uint32_t>& triangles,
                     Orphans holesInNoOutline = Orphans::Skip);

private:
    struct Grid {
        int32_t x = 0, y = 0;  // grid steps from the low corner of the loops' box
    };
    struct Box {
        Grid min, max;
    };
    struct Loop {
        uint32_t first = 0;  // into the loop index array
        uint32_t count = 0;  // points in the loop
        double area = 0.0;   // twice the signed area in grid steps squared: > 0 outline, < 0 hole
        Grid min, max;       // bounding box
        int32_t owner = -1;  // for a hole: the outline loop it belongs to, or -1 when none contains it
    };
    struct Node {  // one corner of the polygon being clipped, in a circular list
        Grid at;
        uint32_t point = 0;  // index into the caller's points
        uint32_t prev = 0, next = 0;
        uint32_t z = 0;                  // z-order key of `at`
        uint32_t prevZ = 0, nextZ = 0;   // neighbours in z order (NONE at the ends), once indexed
        uint32_t queuedAt = UINT32_MAX;  // its entry in the ear queue, or none
        bool removed = false;            // clipped or dropped: no longer in the ring
        bool blocks = false;             // reflex or straight: may keep an ear from being clipped
    };

    void SnapToGrid(std::span<const Vector2> points);
    Grid Snap(const Vector2& p) const;
    void DescribeLoops(std::span<const uint32_t> loopIndices, std::span<const uint32_t> loopStarts);
    void AssignHoles(std::span<const uint32_t> loopIndices);
    bool TryFan(std::vector<Vector2>& points, std::span<const uint32_t> loop, std::vector<uint32_t>& triangles);
    uint32_t LinkLoop(std::span<const uint32_t> loop, bool mirrored = false);
    void BridgeHole(uint32_t hole, uint32_t outer);
    uint32_t SharedPointNode(uint32_t hole) const;
    uint32_t FindBridge(uint32_t holeNode, uint32_t outer) const;
    uint32_t SplitRing(uint32_t a, uint32_t b);
    void IndexByZOrder(uint32_t start);
    void ClipEars(uint32_t start, std::vector<uint32_t>& triangles);
    void Queue(uint32_t node, bool toTheBack = false);
    bool IsEar(uint32_t ear) const;
    bool HidesEar(uint32_t p, uint32_t ear, const Box& box) const;
    uint32_t Rescue(uint32_t start, std::vector<uint32_t>& triangles);
    bool LocallyInside(uint32_t a, uint32_t b) const;
    int64_t Orient(uint32_t a, uint32_t b, uint32_t c) const;
    bool Turns(const Grid& a, const Grid& b, const Grid& c) const;
    bool Flat(const Grid& a, const Grid& b, const Grid& c) const;
    bool IsFlat(const Loop& loop) const;
    static bool Reverses(const Grid& a, const Grid& b, const Grid& c);
    bool Turns(uint32_t a, uint32_t b, uint32_t c) const;
    void Unlink(uint32_t node);
    void Emit(uint32_t a, uint32_t b, uint32_t c, std::vector<uint32_t>& triangles) const;

    double originX_ = 0.0, originY_ = 0.0;  // low corner of the loops' box (local units)
    double scale_ = 1.0;                    // grid steps per local unit
    // Corners whose apex lies nearer than this to the line through the other two count as straight (grid
    // steps): float rounding makes truly straight runs of cut points wobble by about this much.
    double flatHeight_ = 0.0;
    bool indexed_ = false;    // the ring being clipped has its z-order links
    bool flatRing_ = false;   // the ring being clipped covers no area: its ears are its flat corners
    std::vector<Grid> grid_;  // per caller point: its grid position
    std::vector<Loop> loops_;
    std::vector<uint32_t> holes_;        // holes of the outline being triangulated, rightmost first
    std::vector<Node> nodes_;            // every ring node of the outline being triangulated
    std::vector<uint32_t> nodeOfPoint_;  // per caller point: a ring node at it, valid where pointStamp_ matches
    std::vector<uint32_t> pointStamp_;   // per caller point: the outline pass that set nodeOfPoint_
    uint32_t stamp_ = 0;                 // current outline pass
    std::vector<uint32_t> order_;        // ring nodes sorted by z, while indexing
    std::vector<uint32_t> queue_;        // ear candidates, first in first out
};

}  // namespace engine
