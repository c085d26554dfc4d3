#include "platform/mesh/PolygonTriangulator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr uint32_t NONE = UINT32_MAX;
// Grid steps across the larger side of the loops' box. Differences of grid coordinates fit 29 bits, their
// products 58, so every orientation is exact in 64-bit integers.
constexpr double GRID_STEPS = static_cast<double>((1 << 28) - 1);
// Straightness tolerance relative to the largest coordinate: several float roundings' worth.
constexpr double FLAT_RELATIVE = 1e-6;
// Rings up to this many nodes are searched whole for each ear test; larger ones get the z-order index.
constexpr size_t INDEX_FROM_NODES = 80;

// Twice the signed area of triangle (a, b, c) on the grid, exact: > 0 when counter-clockwise.
int64_t Orient2(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// True when p lies inside or on the counter-clockwise triangle (a, b, c).
template <class G>
bool PointInTriangle(const G& a, const G& b, const G& c, const G& p) {
    return Orient2(a.x, a.y, b.x, b.y, p.x, p.y) >= 0 && Orient2(b.x, b.y, c.x, c.y, p.x, p.y) >= 0 &&
           Orient2(c.x, c.y, a.x, a.y, p.x, p.y) >= 0;
}

// The square of the longest side of triangle (a, b, c), in grid steps.
template <class G>
double LongestSideSq(const G& a, const G& b, const G& c) {
    const auto lengthSq = [](const G& p, const G& q) {
        const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
        return dx * dx + dy * dy;
    };
    return std::max({lengthSq(a, b), lengthSq(b, c), lengthSq(c, a)});
}

// Interleaves the top 16 bits of two 28-bit grid coordinates into a z-order (Morton) key.
uint32_t ZOrder(int32_t gx, int32_t gy) {
    auto spread = [](uint32_t v) {
        v = (v | (v << 8)) & 0x00FF00FFu;
        v = (v | (v << 4)) & 0x0F0F0F0Fu;
        v = (v | (v << 2)) & 0x33333333u;
        v = (v | (v << 1)) & 0x55555555u;
        return v;
    };
    return spread(static_cast<uint32_t>(gx) >> 12) | (spread(static_cast<uint32_t>(gy) >> 12) << 1);
}

}  // namespace

double SignedArea(std::span<const Vector2> points, std::span<const uint32_t> loop) {
    if (loop.size() < 3) return 0.0;
    const Vector2 o = points[loop[0]];
    double twice = 0.0;
    for (size_t i = 1; i + 1 < loop.size(); ++i) {
        const Vector2 a = points[loop[i]] - o;
        const Vector2 b = points[loop[i + 1]] - o;
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return 0.5 * twice;
}

void PolygonTriangulator::Triangulate(std::vector<Vector2>& points, std::span<const uint32_t> loopIndices,
                                      std::span<const uint32_t> loopStarts, std::vector<uint32_t>& triangles,
                                      Orphans holesInNoOutline) {
    triangles.clear();
    SnapToGrid(points);
    DescribeLoops(loopIndices, loopStarts);
    AssignHoles(loopIndices);
    if (nodeOfPoint_.size() < points.size()) {
        nodeOfPoint_.resize(points.size());
        pointStamp_.resize(points.size(), 0);
    }
    for (size_t o = 0; o < loops_.size(); ++o) {
        const Loop outline = loops_[o];
        // A hole in no outline is clipped mirrored left to right, where it runs counter-clockwise.
        const bool orphan = outline.area < 0.0 && outline.owner < 0;
        if (outline.area < 0.0 && !(orphan && holesInNoOutline == Orphans::Cover)) continue;
        holes_.clear();
        for (size_t h = 0; h < loops_.size(); ++h) {
            if (loops_[h].owner == static_cast<int32_t>(o)) holes_.push_back(static_cast<uint32_t>(h));
        }
        const std::span<const uint32_t> outlineIndices = loopIndices.subspan(outline.first, outline.count);
        // A loop narrower than the straightness tolerance everywhere (a slit: a path run out and back,
        // as a cut flush with an earlier face leaves) covers no area; a fan or ears across it would
        // cover its sides twice, folded. It gets flat triangles, corner by corner.
        flatRing_ = holes_.empty() && IsFlat(outline);
        if (!orphan && holes_.empty() && !flatRing_ && TryFan(points, outlineIndices, triangles)) continue;

        // Bridge the rightmost hole first, so that each later hole can bridge to an earlier one.
        std::sort(holes_.begin(), holes_.end(),
                  [this](uint32_t a, uint32_t b) { return loops_[a].max.x > loops_[b].max.x; });
        nodes_.clear();
        if (++stamp_ == 0) {  // wrapped: forget every stamp
            std::fill(pointStamp_.begin(), pointStamp_.end(), 0u);
            stamp_ = 1;
        }
        indexed_ = false;
        const uint32_t start = LinkLoop(outlineIndices, orphan);
        for (uint32_t h : holes_) {
            BridgeHole(LinkLoop(loopIndices.subspan(loops_[h].first, loops_[h].count)), start);
        }
        if (nodes_.size() > INDEX_FROM_NODES) IndexByZOrder(start);
        ClipEars(start, triangles);
    }
}

// True when the loop's area is no more than a strip of the straightness tolerance's width along its
// box: twice the area against twice that width times the box's width plus height (no square roots).
bool PolygonTriangulator::IsFlat(const Loop& loop) const {
    const double across = static_cast<double>(loop.max.x - loop.min.x) + static_cast<double>(loop.max.y - loop.min.y);
    return std::fabs(loop.area) <= 2.0 * flatHeight_ * across;
}

// Places every point on the grid: the loops' box is mapped onto 0 .. 2^28 - 1 along its larger side.
void PolygonTriangulator::SnapToGrid(std::span<const Vector2> points) {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX, largest = 0.0;
    for (const Vector2& p : points) {
        minX = std::min(minX, static_cast<double>(p.x));
        maxX = std::max(maxX, static_cast<double>(p.x));
        minY = std::min(minY, static_cast<double>(p.y));
        maxY = std::max(maxY, static_cast<double>(p.y));
        largest = std::max({largest, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.y))});
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    originX_ = points.empty() ? 0.0 : minX;
    originY_ = points.empty() ? 0.0 : minY;
    scale_ = extent > 0.0 ? GRID_STEPS / extent : 1.0;
    flatHeight_ = FLAT_RELATIVE * largest * scale_;
    grid_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) grid_[i] = Snap(points[i]);
}

PolygonTriangulator::Grid PolygonTriangulator::Snap(const Vector2& p) const {
    const auto axis = [this](double v, double origin) {
        return static_cast<int32_t>(std::clamp(std::nearbyint((v - origin) * scale_), 0.0, GRID_STEPS));
    };
    return {axis(p.x, originX_), axis(p.y, originY_)};
}

void PolygonTriangulator::DescribeLoops(std::span<const uint32_t> loopIndices, std::span<const uint32_t> loopStarts) {
    assert(!loopStarts.empty() && loopStarts.back() <= loopIndices.size());
    loops_.clear();
    for (size_t k = 0; k + 1 < loopStarts.size(); ++k) {
        Loop loop;
        loop.first = loopStarts[k];
        loop.count = loopStarts[k + 1] - loopStarts[k];
        if (loop.count < 3) continue;
        const std::span<const uint32_t> indices = loopIndices.subspan(loop.first, loop.count);
        const Grid o = grid_[indices[0]];
        loop.min = loop.max = o;
        double twice = 0.0;  // sums of exact terms; only its sign and size matter
        for (size_t i = 0; i < indices.size(); ++i) {
            const Grid& a = grid_[indices[i]];
            const Grid& b = grid_[indices[(i + 1) % indices.size()]];
            twice += static_cast<double>(Orient2(o.x, o.y, a.x, a.y, b.x, b.y));
            loop.min = {std::min(loop.min.x, a.x), std::min(loop.min.y, a.y)};
            loop.max = {std::max(loop.max.x, a.x), std::max(loop.max.y, a.y)};
        }
        loop.area = twice;
        loops_.push_back(loop);
    }
}

// Gives each hole the smallest outline that contains the midpoint of its first edge (tested on the
// doubled grid, so the midpoint is exact; a midpoint cannot lie on a loop that the hole does not cross).
void PolygonTriangulator::AssignHoles(std::span<const uint32_t> loopIndices) {
    for (Loop& hole : loops_) {
        if (hole.area >= 0.0) continue;
        const Grid& h0 = grid_[loopIndices[hole.first]];
        const Grid& h1 = grid_[loopIndices[hole.first + 1]];
        const int64_t px = int64_t{h0.x} + h1.x, py = int64_t{h0.y} + h1.y;
        double bestArea = std::numeric_limits<double>::infinity();
        for (size_t o = 0; o < loops_.size(); ++o) {
            const Loop& outline = loops_[o];
            if (outline.area <= 0.0 || outline.area >= bestArea) continue;
            if (px < 2 * int64_t{outline.min.x} || px > 2 * int64_t{outline.max.x} || py < 2 * int64_t{outline.min.y} ||
                py > 2 * int64_t{outline.max.y}) {
                continue;
            }
            // Winding number of the outline around the probe.
            int winding = 0;
            for (uint32_t i = 0; i < outline.count; ++i) {
                const Grid& a = grid_[loopIndices[outline.first + i]];
                const Grid& b = grid_[loopIndices[outline.first + (i + 1) % outline.count]];
                const int64_t ay = 2 * int64_t{a.y}, by = 2 * int64_t{b.y};
                const int64_t side = Orient2(2 * int64_t{a.x}, ay, 2 * int64_t{b.x}, by, px, py);
                if (ay <= py && by > py && side > 0) ++winding;
                if (by <= py && ay > py && side < 0) --winding;
            }
            if (winding != 0) {
                bestArea = outline.area;
                hole.owner = static_cast<int32_t>(o);
            }
        }
    }
}

// Fans the outline from its first vertex, or else from its centroid, when every fan triangle comes out
// counter-clockwise; for a simple loop that makes the fan a valid triangulation. Most cut faces are
// convex, so this linear path is the common one.
bool PolygonTriangulator::TryFan(std::vector<Vector2>& points, std::span<const uint32_t> loop,
                                 std::vector<uint32_t>& triangles) {
    const size_t n = loop.size();
    bool fromFirst = true;
    for (size_t i = 1; i + 1 < n && fromFirst; ++i)
        fromFirst = Turns(grid_[loop[0]], grid_[loop[i]], grid_[loop[i + 1]]);
    if (fromFirst) {
        for (size_t i = 1; i + 1 < n; ++i) triangles.insert(triangles.end(), {loop[0], loop[i], loop[i + 1]});
        return true;
    }
    // Area centroid, in grid steps relative to the first point.
    const Grid o = grid_[loop[0]];
    double cx = 0.0, cy = 0.0, twice = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Grid& a = grid_[loop[i]];
        const Grid& b = grid_[loop[(i + 1) % n]];
        const double ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
        const double cross = ax * by - bx * ay;
        cx += (ax + bx) * cross;
        cy += (ay + by) * cross;
        twice += cross;
    }
    if (twice <= 0.0) return false;
    const Vector2 centre{static_cast<float>(originX_ + (o.x + cx / (3.0 * twice)) / scale_),
                         static_cast<float>(originY_ + (o.y + cy / (3.0 * twice)) / scale_)};
    const Grid c = Snap(centre);
    for (size_t i = 0; i < n; ++i) {
        if (!Turns(grid_[loop[i]], grid_[loop[(i + 1) % n]], c)) return false;
    }
    const uint32_t centreIndex = static_cast<uint32_t>(points.size());
    points.push_back(centre);
    grid_.push_back(c);
    for (size_t i = 0; i < n; ++i) triangles.insert(triangles.end(), {centreIndex, loop[i], loop[(i + 1) % n]});
    return true;
}

uint32_t PolygonTriangulator::LinkLoop(std::span<const uint32_t> loop, bool mirrored) {
    const uint32_t first = static_cast<uint32_t>(nodes_.size());
    const uint32_t n = static_cast<uint32_t>(loop.size());
    for (uint32_t i = 0; i < n; ++i) {
        Node node;
        node.at = grid_[loop[i]];
        if (mirrored) node.at.x = static_cast<int32_t>(GRID_STEPS) - node.at.x;
        node.point = loop[i];
        node.prev = first + (i + n - 1) % n;
        node.next = first + (i + 1) % n;
        nodes_.push_back(node);
    }
    return first;
}

// Joins a hole's ring to the outline ring by a pair of opposite bridge edges: at a point they share when
// the hole touches the ring there, else from the hole's rightmost vertex to a ring vertex it sees.
void PolygonTriangulator::BridgeHole(uint32_t hole, uint32_t outer) {
    // The ring's points before this hole joins it.
    uint32_t p = outer;
    do {
        nodeOfPoint_[nodes_[p].point] = p;
        pointStamp_[nodes_[p].point] = stamp_;
        p = nodes_[p].next;
    } while (p != outer);

    if (const uint32_t shared = SharedPointNode(hole); shared != NONE) {
        // Of the ring's nodes at that point (a pinched ring passes it twice), the one whose corner opens
        // towards the hole.
        const uint32_t point = nodes_[shared].point;
        uint32_t at = nodeOfPoint_[point];
        for (p = nodes_[at].next; p != nodeOfPoint_[point]; p = nodes_[p].next) {
            if (nodes_[p].point == point && LocallyInside(p, nodes_[shared].next)) at = p;
        }
        SplitRing(shared, at);
        return;
    }
    uint32_t rightmost = hole;
    for (p = nodes_[hole].next; p != hole; p = nodes_[p].next) {
        const Grid& n = nodes_[p].at;
        const Grid& r = nodes_[rightmost].at;
        if (n.x > r.x || (n.x == r.x && n.y < r.y)) rightmost = p;
    }
    uint32_t bridge = FindBridge(rightmost, outer);
    if (bridge == NONE) {
        // Only for broken input (the hole is not inside the ring): join at the nearest vertex so that
        // every edge still ends up in a triangle.
        double best = std::numeric_limits<double>::infinity();
        const Grid& m = nodes_[rightmost].at;
        p = outer;
        do {
            const double dx = nodes_[p].at.x - m.x, dy = nodes_[p].at.y - m.y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                bridge = p;
            }
            p = nodes_[p].next;
        } while (p != outer);
    }
    SplitRing(rightmost, bridge);
}

// A node of the hole's ring at a point that the outline ring also passes through, or NONE.
uint32_t PolygonTriangulator::SharedPointNode(uint32_t hole) const {
    uint32_t p = hole;
    do {
        if (pointStamp_[nodes_[p].point] == stamp_) return p;
        p = nodes_[p].next;
    } while (p != hole);
    return NONE;
}

// Eberly's visible-vertex search: cast a ray from the hole vertex m towards +x, take the nearest ring
// edge it hits, then the edge's right end unless a reflex vertex inside the triangle (m, hit, end)
// hides it, in which case the hidden-side vertex closest in angle to the ray.
uint32_t PolygonTriangulator::FindBridge(uint32_t holeNode, uint32_t outer) const {
    const Grid h = nodes_[holeNode].at;
    double qx = std::numeric_limits<double>::infinity();
    uint32_t best = NONE;
    uint32_t p = outer;
    do {
        const Grid& a = nodes_[p].at;
        const Grid& b = nodes_[nodes_[p].next].at;
        if (a.y <= h.y && h.y <= b.y && a.y != b.y) {  // an upward edge: the inside is on its left
            const double x = a.x + static_cast<double>(h.y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            if (x >= h.x && x < qx) {
                qx = x;
                best = a.x > b.x ? p : nodes_[p].next;
                if (x == h.x) return best;  // the hole touches this edge
            }
        }
        p = nodes_[p].next;
    } while (p != outer);
    if (best == NONE) return NONE;

    // The hit point rounded outwards onto the grid, so that the triangle below still holds the true one.
    const Grid hit{static_cast<int32_t>(std::ceil(qx)), h.y};
    const uint32_t stop = best;
    const Grid m = nodes_[best].at;
    double tanMin = std::numeric_limits<double>::infinity();
    p = stop;
    do {
        const Grid& n = nodes_[p].at;
        const bool inTriangle = m.y > h.y ? PointInTriangle(h, hit, m, n) : PointInTriangle(hit, h, m, n);
        if (h.x <= n.x && n.x <= m.x && h.x != n.x && inTriangle) {
            const double slope = std::fabs(static_cast<double>(h.y - n.y)) / (n.x - h.x);
            if (LocallyInside(p, holeNode) && (slope < tanMin || (slope == tanMin && n.x < nodes_[best].at.x))) {
                best = p;
                tanMin = slope;
            }
        }
        p = nodes_[p].next;
    } while (p != stop);

    // A point used by several ring nodes (an earlier bridge ends there): pick the node whose corner
    // opens towards the hole.
    if (!LocallyInside(best, holeNode)) {
        for (p = nodes_[best].next; p != best; p = nodes_[p].next) {
            if (nodes_[p].point == nodes_[best].point && LocallyInside(p, holeNode)) return p;
        }
    }
    return best;
}

// Links a to b by two opposite edges, duplicating both nodes: the ring becomes
// ... a -> b ... and ... b' -> a' ... . Returns b'.
uint32_t PolygonTriangulator::SplitRing(uint32_t a, uint32_t b) {
    const uint32_t a2 = static_cast<uint32_t>(nodes_.size());
    const uint32_t b2 = a2 + 1;
    nodes_.push_back(nodes_[a]);
    nodes_.push_back(nodes_[b]);
    const uint32_t an = nodes_[a].next;
    const uint32_t bp = nodes_[b].prev;
    nodes_[a].next = b;
    nodes_[b].prev = a;
    nodes_[a2].next = an;
    nodes_[an].prev = a2;
    nodes_[b2].next = a2;
    nodes_[a2].prev = b2;
    nodes_[bp].next = b2;
    nodes_[b2].prev = bp;
    return b2;
}

// Links the ring's nodes in z order, so that an ear test can visit just the nodes inside the ear's box.
void PolygonTriangulator::IndexByZOrder(uint32_t start) {
    order_.clear();
    uint32_t p = start;
    do {
        nodes_[p].z = ZOrder(nodes_[p].at.x, nodes_[p].at.y);
        order_.push_back(p);
        p = nodes_[p].next;
    } while (p != start);
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) { return nodes_[a].z < nodes_[b].z; });
    for (size_t i = 0; i < order_.size(); ++i) {
        nodes_[order_[i]].prevZ = i > 0 ? order_[i - 1] : NONE;
        nodes_[order_[i]].nextZ = i + 1 < order_.size() ? order_[i + 1] : NONE;
    }
    indexed_ = true;
}

// Clips ears until the ring is used up. The candidates wait in a queue, first in ring order; clipping a
// corner changes only its two neighbours' corners, so only those go back in. A corner that is no ear is
// not looked at again until a neighbour changes, so no time goes into walking past corners (a hole's
// reflex ones, say) that cannot be clipped yet.
void PolygonTriangulator::ClipEars(uint32_t start, std::vector<uint32_t>& triangles) {
    queue_.clear();
    size_t remaining = 0;
    uint32_t p = start;
    do {
        Queue(p);
        nodes_[p].blocks = !Turns(nodes_[p].prev, p, nodes_[p].next);
        ++remaining;
        p = nodes_[p].next;
    } while (p != start);
    size_t head = 0;
    uint32_t live = start;  // a node still in the ring
    bool clipped = false;   // an ear was clipped since the whole ring was last queued
    while (remaining > 3) {
        if (head == queue_.size()) {
            // No ear among the candidates. Near-degenerate rings (straight runs, points used twice) can
            // hide an ear from the neighbour rule, so the whole ring gets one more look first.
            if (clipped) {
                clipped = false;
                p = live;
                do {
                    Queue(p);
                    p = nodes_[p].next;
                } while (p != live);
                continue;
            }
            live = Rescue(live, triangles);
            --remaining;
            Queue(live);
            Queue(nodes_[live].prev);
            continue;
        }
        const uint32_t at = static_cast<uint32_t>(head);
        const uint32_t ear = queue_[head++];
        if (nodes_[ear].queuedAt != at) continue;  // moved further back since
        nodes_[ear].queuedAt = NONE;
        if (nodes_[ear].removed || !IsEar(ear)) continue;
        const uint32_t prev = nodes_[ear].prev, next = nodes_[ear].next;
        Emit(prev, ear, next, triangles);
        Unlink(ear);
        --remaining;
        // The next corner now spans the ear's diagonal; trying it at once would fan long slivers around
        // `prev`, so it goes to the back and the corner after it, untouched, comes first.
        Queue(next, true);
        Queue(prev);
        live = next;
        clipped = true;
    }
    if (remaining == 3) Emit(nodes_[live].prev, live, nodes_[live].next, triangles);
}

void PolygonTriangulator::Queue(uint32_t node, bool toTheBack) {
    if (nodes_[node].queuedAt != NONE && !toTheBack) return;
    nodes_[node].queuedAt = static_cast<uint32_t>(queue_.size());
    queue_.push_back(node);
}

// Ear test: a convex (not straight) corner whose triangle holds no other reflex or flat ring vertex (a
// convex vertex inside always comes with a reflex one). With the z-order index only the nodes whose keys
// lie between those of the triangle's box corners are visited.
bool PolygonTriangulator::IsEar(uint32_t ear) const {
    const Node& b = nodes_[ear];
    const Node& a = nodes_[b.prev];
    const Node& c = nodes_[b.next];
    if (a.point == b.point || b.point == c.point || a.point == c.point) return false;
    if (flatRing_) return Flat(a.at, b.at, c.at);  // a flat ring is cut along itself: any flat corner goes
    // A spike (the ring runs out to b and straight back) covers nothing: clipped flat at once, before an
    // ear beside it could span it and cover its sides twice. Any other corner that does not turn is no ear.
    if (!Turns(b.prev, ear, b.next)) return Reverses(a.at, b.at, c.at) && Flat(a.at, b.at, c.at);
    const Box box{{std::min({a.at.x, b.at.x, c.at.x}), std::min({a.at.y, b.at.y, c.at.y})},
                  {std::max({a.at.x, b.at.x, c.at.x}), std::max({a.at.y, b.at.y, c.at.y})}};
    if (!indexed_) {
        for (uint32_t p = c.next; p != b.prev; p = nodes_[p].next) {
            if (HidesEar(p, ear, box)) return false;
        }
        return true;
    }
    // Most visited nodes are convex or outside the box: those are ruled out here, without a call.
    const auto candidate = [&box](const Node& n) {
        return n.blocks && n.at.x >= box.min.x && n.at.x <= box.max.x && n.at.y >= box.min.y && n.at.y <= box.max.y;
    };
    const uint32_t minZ = ZOrder(box.min.x, box.min.y), maxZ = ZOrder(box.max.x, box.max.y);
    for (uint32_t p = b.prevZ; p != NONE && nodes_[p].z >= minZ; p = nodes_[p].prevZ) {
        if (candidate(nodes_[p]) && HidesEar(p, ear, box)) return false;
    }
    for (uint32_t p = b.nextZ; p != NONE && nodes_[p].z <= maxZ; p = nodes_[p].nextZ) {
        if (candidate(nodes_[p]) && HidesEar(p, ear, box)) return false;
    }
    return true;
}

// True when ring node p keeps `ear` from being clipped: a reflex or flat vertex inside or on the ear's
// triangle, or within the straightness tolerance outside its new diagonal. Nodes at a corner's own point or position
// are ignored, since bridges duplicate points.
bool PolygonTriangulator::HidesEar(uint32_t p, uint32_t ear, const Box& box) const {
    const Node& n = nodes_[p];
    if (!n.blocks) return false;  // convex: a convex vertex inside always comes with a reflex one
    if (n.at.x < box.min.x || n.at.x > box.max.x || n.at.y < box.min.y || n.at.y > box.max.y) return false;
    const Node& b = nodes_[ear];
    if (p == ear || p == b.prev || p == b.next) return false;
    const Node& a = nodes_[b.prev];
    const Node& c = nodes_[b.next];
    if (n.point == a.point || n.point == b.point || n.point == c.point) return false;
    const auto same = [](const Grid& u, const Grid& v) { return u.x == v.x && u.y == v.y; };
    if (same(n.at, a.at) || same(n.at, b.at) || same(n.at, c.at)) return false;
    if (Orient2(a.at.x, a.at.y, b.at.x, b.at.y, n.at.x, n.at.y) < 0) return false;
    if (Orient2(b.at.x, b.at.y, c.at.x, c.at.y, n.at.x, n.at.y) < 0) return false;
    // Across the new diagonal c -> a the test is tolerant: a straight-run vertex just outside it would be
    // left as a flat triangle whose facing only rounding decides.
    const double height = static_cast<double>(Orient2(c.at.x, c.at.y, a.at.x, a.at.y, n.at.x, n.at.y));
    if (height >= 0.0) return true;
    const double dx = static_cast<double>(a.at.x) - c.at.x, dy = static_cast<double>(a.at.y) - c.at.y;
    return height * height <= flatHeight_ * flatHeight_ * (dx * dx + dy * dy);
}

// Gets a stuck ring going again. Degenerate corners first: a zero-length edge or a spike (a -> b -> a)
// covers no area and is simply dropped. Failing that (the ring crosses itself, from broken input or
// rounding, or it is flat), the first convex corner is clipped anyway, so the loop always ends and every
// ring edge still lands in a triangle. Returns the node to carry on from.
uint32_t PolygonTriangulator::Rescue(uint32_t start, std::vector<uint32_t>& triangles) {
    uint32_t p = start;
    do {
        const Node& n = nodes_[p];
        if (n.point == nodes_[n.next].point || nodes_[n.prev].point == nodes_[n.next].point) {
            const uint32_t next = n.next;
            Unlink(p);
            return next;
        }
        p = n.next;
    } while (p != start);
    uint32_t clip = start;
    p = start;
    do {
        if (Turns(nodes_[p].prev, p, nodes_[p].next)) {
            clip = p;
            break;
        }
        p = nodes_[p].next;
    } while (p != start);
    const Node& n = nodes_[clip];
    Emit(n.prev, clip, n.next, triangles);
    const uint32_t next = n.next;
    Unlink(clip);
    return next;
}

// True when the diagonal from ring node a towards node b starts inside the polygon's corner at a.
bool PolygonTriangulator::LocallyInside(uint32_t a, uint32_t b) const {
    const uint32_t prev = nodes_[a].prev, next = nodes_[a].next;
    if (Orient(prev, a, next) > 0) return Orient(a, next, b) >= 0 && Orient(prev, a, b) >= 0;
    return Orient(prev, a, b) > 0 || Orient(a, next, b) > 0;
}

int64_t PolygonTriangulator::Orient(uint32_t a, uint32_t b, uint32_t c) const {
    const Grid &na = nodes_[a].at, &nb = nodes_[b].at, &nc = nodes_[c].at;
    return Orient2(na.x, na.y, nb.x, nb.y, nc.x, nc.y);
}

// True when a -> b -> c turns left by more than the straightness tolerance: c is further than
// flatHeight_ from the line through a and b, measured against the triangle's longest side.
bool PolygonTriangulator::Turns(const Grid& a, const Grid& b, const Grid& c) const {
    const int64_t twiceArea = Orient2(a.x, a.y, b.x, b.y, c.x, c.y);
    if (twiceArea <= 0) return false;
    const double area = static_cast<double>(twiceArea);
    return area * area > flatHeight_ * flatHeight_ * LongestSideSq(a, b, c);
}

// True when the triangle (a, b, c) is no higher than the straightness tolerance over its longest side,
// whichever way it turns (a straight run, or a spike out and back).
bool PolygonTriangulator::Flat(const Grid& a, const Grid& b, const Grid& c) const {
    const double area = static_cast<double>(Orient2(a.x, a.y, b.x, b.y, c.x, c.y));
    return area * area <= flatHeight_ * flatHeight_ * LongestSideSq(a, b, c);
}

// True when b -> c runs back against a -> b (their directions more than a right angle apart).
bool PolygonTriangulator::Reverses(const Grid& a, const Grid& b, const Grid& c) {
    const int64_t dot = (int64_t{b.x} - a.x) * (int64_t{c.x} - b.x) + (int64_t{b.y} - a.y) * (int64_t{c.y} - b.y);
    return dot < 0;
}

bool PolygonTriangulator::Turns(uint32_t a, uint32_t b, uint32_t c) const {
    return Turns(nodes_[a].at, nodes_[b].at, nodes_[c].at);
}

void PolygonTriangulator::Unlink(uint32_t node) {
    Node& n = nodes_[node];
    n.removed = true;
    nodes_[n.prev].next = n.next;
    nodes_[n.next].prev = n.prev;
    // Only the two neighbours' corners change.
    for (const uint32_t m : {n.prev, n.next}) nodes_[m].blocks = !Turns(nodes_[m].prev, m, nodes_[m].next);
    if (!indexed_) return;
    if (n.prevZ != NONE) nodes_[n.prevZ].nextZ = n.nextZ;
    if (n.nextZ != NONE) nodes_[n.nextZ].prevZ = n.prevZ;
}

// Appends a triangle unless two of its corners are the same point (a bridge or spike leftover).
void PolygonTriangulator::Emit(uint32_t a, uint32_t b, uint32_t c, std::vector<uint32_t>& triangles) const {
    const uint32_t pa = nodes_[a].point, pb = nodes_[b].point, pc = nodes_[c].point;
    if (pa == pb || pb == pc || pa == pc) return;
    triangles.insert(triangles.end(), {pa, pb, pc});
}

}  // namespace engine
