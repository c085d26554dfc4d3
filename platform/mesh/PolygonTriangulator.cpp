#include "platform/mesh/PolygonTriangulator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr uint32_t NONE = UINT32_MAX;
// Straightness tolerance relative to the largest coordinate: several float roundings' worth.
constexpr double FLAT_RELATIVE = 1e-6;

// Twice the signed area of triangle (a, b, c): > 0 when counter-clockwise. Float inputs, double maths,
// so the sign is right for all but nearly collinear points.
double Orient2(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

double Orient2(const Vector2& a, const Vector2& b, const Vector2& c) { return Orient2(a.x, a.y, b.x, b.y, c.x, c.y); }

// True when p lies inside or on the counter-clockwise triangle (a, b, c).
bool PointInTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
    return Orient2(ax, ay, bx, by, px, py) >= 0.0 && Orient2(bx, by, cx, cy, px, py) >= 0.0 &&
           Orient2(cx, cy, ax, ay, px, py) >= 0.0;
}

// Crossing-number test of p against a loop (points on the boundary may go either way).
bool PointInLoop(const Vector2& p, std::span<const Vector2> points, std::span<const uint32_t> loop) {
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Vector2& a = points[loop[i]];
        const Vector2& b = points[loop[j]];
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                       (static_cast<double>(b.y) - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

// Area centroid of a loop with non-zero area.
Vector2 Centroid(std::span<const Vector2> points, std::span<const uint32_t> loop, double area) {
    const Vector2 o = points[loop[0]];
    double cx = 0.0, cy = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector2 a = points[loop[i]] - o;
        const Vector2 b = points[loop[(i + 1) % loop.size()]] - o;
        const double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        cx += (static_cast<double>(a.x) + b.x) * cross;
        cy += (static_cast<double>(a.y) + b.y) * cross;
    }
    return {static_cast<float>(o.x + cx / (6.0 * area)), static_cast<float>(o.y + cy / (6.0 * area))};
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
                                      std::span<const uint32_t> loopStarts, std::vector<uint32_t>& triangles) {
    triangles.clear();
    float largest = 0.0f;
    for (const Vector2& p : points) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    flatHeight_ = FLAT_RELATIVE * largest;
    DescribeLoops(points, loopIndices, loopStarts);
    AssignHoles(points, loopIndices);
    for (size_t o = 0; o < loops_.size(); ++o) {
        const Loop outline = loops_[o];
        if (outline.area <= 0.0) continue;
        holes_.clear();
        for (size_t h = 0; h < loops_.size(); ++h) {
            if (loops_[h].owner == static_cast<int32_t>(o)) holes_.push_back(static_cast<uint32_t>(h));
        }
        const std::span<const uint32_t> outlineIndices = loopIndices.subspan(outline.first, outline.count);
        if (holes_.empty() && TryFan(points, outlineIndices, triangles)) continue;

        // Bridge the rightmost hole first, so that each later hole can bridge to an earlier one.
        std::sort(holes_.begin(), holes_.end(),
                  [this](uint32_t a, uint32_t b) { return loops_[a].max.x > loops_[b].max.x; });
        nodes_.clear();
        const uint32_t start = LinkLoop(points, outlineIndices);
        for (uint32_t h : holes_) {
            BridgeHole(LinkLoop(points, loopIndices.subspan(loops_[h].first, loops_[h].count)), start);
        }
        ClipEars(start, triangles);
    }
}

void PolygonTriangulator::DescribeLoops(std::span<const Vector2> points, std::span<const uint32_t> loopIndices,
                                        std::span<const uint32_t> loopStarts) {
    assert(!loopStarts.empty() && loopStarts.back() <= loopIndices.size());
    loops_.clear();
    for (size_t k = 0; k + 1 < loopStarts.size(); ++k) {
        Loop loop;
        loop.first = loopStarts[k];
        loop.count = loopStarts[k + 1] - loopStarts[k];
        const std::span<const uint32_t> indices = loopIndices.subspan(loop.first, loop.count);
        loop.area = SignedArea(points, indices);
        if (loop.count < 3 || loop.area == 0.0) continue;
        loop.min = loop.max = points[indices[0]];
        for (uint32_t i : indices) {
            loop.min = {std::min(loop.min.x, points[i].x), std::min(loop.min.y, points[i].y)};
            loop.max = {std::max(loop.max.x, points[i].x), std::max(loop.max.y, points[i].y)};
        }
        loops_.push_back(loop);
    }
}

void PolygonTriangulator::AssignHoles(std::span<const Vector2> points, std::span<const uint32_t> loopIndices) {
    for (Loop& hole : loops_) {
        if (hole.area >= 0.0) continue;
        const Vector2 probe = points[loopIndices[hole.first]];
        double bestArea = std::numeric_limits<double>::infinity();
        for (size_t o = 0; o < loops_.size(); ++o) {
            const Loop& outline = loops_[o];
            if (outline.area <= 0.0 || outline.area >= bestArea) continue;
            if (probe.x < outline.min.x || probe.x > outline.max.x || probe.y < outline.min.y ||
                probe.y > outline.max.y) {
                continue;
            }
            if (PointInLoop(probe, points, loopIndices.subspan(outline.first, outline.count))) {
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
    for (size_t i = 1; i + 1 < n && fromFirst; ++i) {
        fromFirst = Turns(points[loop[0]], points[loop[i]], points[loop[i + 1]]);
    }
    if (fromFirst) {
        for (size_t i = 1; i + 1 < n; ++i) triangles.insert(triangles.end(), {loop[0], loop[i], loop[i + 1]});
        return true;
    }
    const Vector2 centre = Centroid(points, loop, SignedArea(points, loop));
    for (size_t i = 0; i < n; ++i) {
        if (!Turns(points[loop[i]], points[loop[(i + 1) % n]], centre)) return false;
    }
    const uint32_t c = static_cast<uint32_t>(points.size());
    points.push_back(centre);
    for (size_t i = 0; i < n; ++i) triangles.insert(triangles.end(), {c, loop[i], loop[(i + 1) % n]});
    return true;
}

uint32_t PolygonTriangulator::LinkLoop(std::span<const Vector2> points, std::span<const uint32_t> loop) {
    const uint32_t first = static_cast<uint32_t>(nodes_.size());
    const uint32_t n = static_cast<uint32_t>(loop.size());
    for (uint32_t i = 0; i < n; ++i) {
        const Vector2& p = points[loop[i]];
        nodes_.push_back(Node{p.x, p.y, loop[i], first + (i + n - 1) % n, first + (i + 1) % n});
    }
    return first;
}

// Joins a hole's ring to the outline ring by a pair of opposite bridge edges from the hole's
// rightmost vertex to an outline vertex it sees.
void PolygonTriangulator::BridgeHole(uint32_t hole, uint32_t outer) {
    uint32_t rightmost = hole;
    for (uint32_t p = nodes_[hole].next; p != hole; p = nodes_[p].next) {
        const Node& n = nodes_[p];
        const Node& r = nodes_[rightmost];
        if (n.x > r.x || (n.x == r.x && n.y < r.y)) rightmost = p;
    }
    uint32_t bridge = FindBridge(rightmost, outer);
    if (bridge == NONE) {
        // Only for broken input (the hole is not inside the ring): join at the nearest vertex so that
        // every edge still ends up in a triangle.
        float best = std::numeric_limits<float>::infinity();
        const Node& m = nodes_[rightmost];
        uint32_t p = outer;
        do {
            const float dx = nodes_[p].x - m.x, dy = nodes_[p].y - m.y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                bridge = p;
            }
            p = nodes_[p].next;
        } while (p != outer);
    }
    SplitRing(rightmost, bridge);
}

// Eberly's visible-vertex search: cast a ray from the hole vertex m towards +x, take the nearest ring
// edge it hits, then the edge's right end unless a reflex vertex inside the triangle (m, hit, end)
// hides it, in which case the hidden-side vertex closest in angle to the ray.
uint32_t PolygonTriangulator::FindBridge(uint32_t holeNode, uint32_t outer) const {
    const double hx = nodes_[holeNode].x, hy = nodes_[holeNode].y;
    double qx = std::numeric_limits<double>::infinity();
    uint32_t best = NONE;
    uint32_t p = outer;
    do {
        const Node& a = nodes_[p];
        const Node& b = nodes_[a.next];
        if (a.y <= hy && hy <= b.y && a.y != b.y) {  // an upward edge: the inside is on its left
            const double x = a.x + (hy - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
            if (x >= hx && x < qx) {
                qx = x;
                best = a.x > b.x ? p : a.next;
                if (x == hx) return best;  // the hole touches this edge
            }
        }
        p = a.next;
    } while (p != outer);
    if (best == NONE) return NONE;

    const uint32_t stop = best;
    const double bx = nodes_[best].x, by = nodes_[best].y;
    double tanMin = std::numeric_limits<double>::infinity();
    p = stop;
    do {
        const Node& n = nodes_[p];
        const bool inTriangle = by > hy ? PointInTriangle(hx, hy, qx, hy, bx, by, n.x, n.y)
                                        : PointInTriangle(qx, hy, hx, hy, bx, by, n.x, n.y);
        if (hx <= n.x && n.x <= bx && hx != n.x && inTriangle) {
            const double slope = std::fabs(hy - n.y) / (n.x - hx);
            if (LocallyInside(p, holeNode) && (slope < tanMin || (slope == tanMin && n.x < nodes_[best].x))) {
                best = p;
                tanMin = slope;
            }
        }
        p = n.next;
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

void PolygonTriangulator::ClipEars(uint32_t start, std::vector<uint32_t>& triangles) {
    uint32_t ear = start;
    uint32_t stop = ear;
    for (;;) {
        const Node& e = nodes_[ear];
        if (e.prev == e.next) return;  // two nodes or fewer: nothing left to cover
        if (nodes_[e.next].next == e.prev) {
            Emit(e.prev, ear, e.next, triangles);
            return;
        }
        if (IsEar(ear)) {
            Emit(e.prev, ear, e.next, triangles);
            const uint32_t next = e.next;
            Unlink(ear);
            ear = stop = nodes_[next].next;  // moving on avoids fanning slivers around one vertex
            continue;
        }
        ear = e.next;
        if (ear == stop) ear = stop = Rescue(ear, triangles);  // a whole turn without an ear
    }
}

// Ear test: a convex (not straight) corner whose triangle holds no other reflex or flat ring vertex (a convex
// vertex inside always comes with a reflex one). Vertices at a corner's own position are ignored, since
// bridges duplicate points.
bool PolygonTriangulator::IsEar(uint32_t ear) const {
    const Node& b = nodes_[ear];
    const Node& a = nodes_[b.prev];
    const Node& c = nodes_[b.next];
    if (a.point == b.point || b.point == c.point || a.point == c.point) return false;
    if (!Turns(b.prev, ear, b.next)) return false;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    for (uint32_t p = c.next; p != b.prev; p = nodes_[p].next) {
        const Node& n = nodes_[p];
        if (n.x < minX || n.x > maxX || n.y < minY || n.y > maxY) continue;
        if (n.point == a.point || n.point == b.point || n.point == c.point) continue;
        if ((n.x == a.x && n.y == a.y) || (n.x == b.x && n.y == b.y) || (n.x == c.x && n.y == c.y)) continue;
        if (Turns(n.prev, p, n.next)) continue;
        if (PointInTriangle(a.x, a.y, b.x, b.y, c.x, c.y, n.x, n.y)) return false;
    }
    return true;
}

// Gets a stuck ring going again. Degenerate corners first: a zero-length edge or a spike (a -> b -> a)
// covers no area and is simply dropped. Failing that (the ring crosses itself, from broken input or
// rounding), the first convex corner is clipped anyway, so the loop always ends and every ring
// edge still lands in a triangle. Returns the node to carry on from.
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
    if (Orient(prev, a, next) > 0.0) return Orient(a, next, b) >= 0.0 && Orient(prev, a, b) >= 0.0;
    return Orient(prev, a, b) > 0.0 || Orient(a, next, b) > 0.0;
}

double PolygonTriangulator::Orient(uint32_t a, uint32_t b, uint32_t c) const {
    const Node &na = nodes_[a], &nb = nodes_[b], &nc = nodes_[c];
    return Orient2(na.x, na.y, nb.x, nb.y, nc.x, nc.y);
}

// True when a -> b -> c turns left by more than the straightness tolerance: c is further than
// flatHeight_ from the line through a and b, measured against the triangle's longest side.
bool PolygonTriangulator::Turns(const Vector2& a, const Vector2& b, const Vector2& c) const {
    const double twiceArea = Orient2(a, b, c);
    if (twiceArea <= 0.0) return false;
    const auto lengthSq = [](const Vector2& p, const Vector2& q) {
        const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
        return dx * dx + dy * dy;
    };
    const double longestSq = std::max({lengthSq(a, b), lengthSq(b, c), lengthSq(c, a)});
    return twiceArea * twiceArea > flatHeight_ * flatHeight_ * longestSq;
}

bool PolygonTriangulator::Turns(uint32_t a, uint32_t b, uint32_t c) const {
    const Node &na = nodes_[a], &nb = nodes_[b], &nc = nodes_[c];
    return Turns(Vector2{na.x, na.y}, Vector2{nb.x, nb.y}, Vector2{nc.x, nc.y});
}

void PolygonTriangulator::Unlink(uint32_t node) {
    const Node& n = nodes_[node];
    nodes_[n.prev].next = n.next;
    nodes_[n.next].prev = n.prev;
}

// Appends a triangle unless two of its corners are the same point (a bridge or spike leftover).
void PolygonTriangulator::Emit(uint32_t a, uint32_t b, uint32_t c, std::vector<uint32_t>& triangles) const {
    const uint32_t pa = nodes_[a].point, pb = nodes_[b].point, pc = nodes_[c].point;
    if (pa == pb || pb == pc || pa == pc) return;
    triangles.insert(triangles.end(), {pa, pb, pc});
}

}  // namespace engine
