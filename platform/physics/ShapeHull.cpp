#include "platform/physics/ShapeHull.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Fewer points than this go to the hull computation as they are: thinning would cost more than it saves.
constexpr size_t THIN_FROM = 64;
// Rounds of growing the inner polytope by the farthest point beyond each of its faces.
constexpr int GROW_ROUNDS = 8;
// Thinning stops once this few points are left outside the inner polytope.
constexpr size_t FEW_LEFT = 256;
// A point this share of the set's extent outside the inner polytope still counts as inside it.
constexpr double SURFACE_SHARE = 1e-6;

static_assert(sizeof(Vector3) == 3 * sizeof(float), "hull points are read as packed float triples");

// The 13 direction pairs of the thinning's first polytope: the axes, the face and the body diagonals.
constexpr std::array<std::array<double, 3>, 13> DIRECTIONS{{{1, 0, 0},
                                                            {0, 1, 0},
                                                            {0, 0, 1},
                                                            {1, 1, 0},
                                                            {1, -1, 0},
                                                            {1, 0, 1},
                                                            {1, 0, -1},
                                                            {0, 1, 1},
                                                            {0, 1, -1},
                                                            {1, 1, 1},
                                                            {1, 1, -1},
                                                            {1, -1, 1},
                                                            {-1, 1, 1}}};

struct FacePlane {
    double nx, ny, nz, d;  // unit outward normal and offset (local units): n.p = d on the face
    double Beyond(const Vector3& p) const { return nx * p.x + ny * p.y + nz * p.z - d; }
};

// Scratch of hull builds, kept between them (physics runs on one thread): once warm, a build allocates
// only what its caller keeps.
struct HullScratch {
    btConvexHullComputer hull;
    std::vector<FacePlane> planes;
    std::vector<Vector3> seeds, inner, outside, candidates;
    std::vector<Vector3> clipped;        // a cut's corners and crossing points, before their hull
    std::vector<double> farthest;        // per face of the inner polytope: how far its farthest point lies
    std::vector<Vector3> farthestPoint;  // that point
};

HullScratch& Scratch() {
    static HullScratch scratch;
    return scratch;
}

double Dot(const std::array<double, 3>& a, const Vector3& p) { return a[0] * p.x + a[1] * p.y + a[2] * p.z; }

// The hull of `points` (Bullet's, with coplanar faces merged): its corners into `out`, bit for bit points
// of the input, its outward face planes into `planes` when given; returns its volume, 0 when flat (and then
// `out` is a copy of `points`).
double Hull(std::span<const Vector3> points, std::vector<Vector3>& out, std::vector<FacePlane>* planes) {
    out.clear();
    if (planes) planes->clear();
    btConvexHullComputer& hull = Scratch().hull;
    const bool solid = points.size() >= 4 &&
                       hull.compute(&points[0].x, int(sizeof(Vector3)), int(points.size()), 0, 0) >= 0 &&
                       hull.vertices.size() >= 4;
    if (solid) {
        for (int i = 0; i < hull.vertices.size(); ++i) out.push_back(points[size_t(hull.original_vertex_index[i])]);
    }
    double volume = 0;
    if (solid) {
        double rx = 0, ry = 0, rz = 0;  // inside the hull, so every fan tetrahedron has the same sign
        for (const Vector3& c : out) rx += c.x, ry += c.y, rz += c.z;
        rx /= double(out.size()), ry /= double(out.size()), rz /= double(out.size());
        for (int f = 0; f < hull.faces.size(); ++f) {
            const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
            const Vector3& a = out[size_t(first->getSourceVertex())];
            const double ax = a.x - rx, ay = a.y - ry, az = a.z - rz;
            double nx = 0, ny = 0, nz = 0;  // twice the face's area along its normal
            for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
                 e->getTargetVertex() != first->getSourceVertex(); e = e->getNextEdgeOfFace()) {
                const Vector3& b = out[size_t(e->getSourceVertex())];
                const Vector3& c = out[size_t(e->getTargetVertex())];
                const double bx = b.x - rx, by = b.y - ry, bz = b.z - rz;
                const double cx = c.x - rx, cy = c.y - ry, cz = c.z - rz;
                const double tx = (by - ay) * (cz - az) - (bz - az) * (cy - ay);
                const double ty = (bz - az) * (cx - ax) - (bx - ax) * (cz - az);
                const double tz = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
                volume += (ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)) / 6;
                nx += tx, ny += ty, nz += tz;
            }
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (!planes || length <= 0) continue;
            nx /= length, ny /= length, nz /= length;
            if (nx * ax + ny * ay + nz * az < 0) nx = -nx, ny = -ny, nz = -nz;  // away from the inside
            planes->push_back({nx, ny, nz, nx * a.x + ny * a.y + nz * a.z});
        }
        volume = std::abs(volume);
    }
    if (volume <= 0) {
        out.assign(points.begin(), points.end());
        if (planes) planes->clear();
        return 0;
    }
    return volume;
}

}  // namespace

float ComputeHullCorners(std::span<const Vector3> points, std::vector<Vector3>& corners) {
    if (points.size() < THIN_FROM) return float(Hull(points, corners, nullptr));
    HullScratch& s = Scratch();
    // The first inner polytope: the extreme points along the fixed directions.
    std::array<size_t, 2 * DIRECTIONS.size()> extreme{};
    std::array<double, 2 * DIRECTIONS.size()> reach{};
    reach.fill(-HUGE_VAL);
    Vector3 low = points[0], high = points[0];
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3& p = points[i];
        low = Vector3::Min(low, p), high = Vector3::Max(high, p);
        for (size_t d = 0; d < DIRECTIONS.size(); ++d) {
            const double along = Dot(DIRECTIONS[d], p);
            if (along > reach[2 * d]) reach[2 * d] = along, extreme[2 * d] = i;
            if (-along > reach[2 * d + 1]) reach[2 * d + 1] = -along, extreme[2 * d + 1] = i;
        }
    }
    std::sort(extreme.begin(), extreme.end());
    s.seeds.clear();
    for (size_t k = 0; k < extreme.size(); ++k) {
        if (k == 0 || extreme[k] != extreme[k - 1]) s.seeds.push_back(points[extreme[k]]);
    }
    const double tolerance = SURFACE_SHARE * double((high - low).Magnitude());

    // Drop what lies inside the polytope (or on it); grow it by the farthest point beyond each face while
    // many are left. The polytope only grows, so whatever it held once it holds at the end.
    std::span<const Vector3> candidates = points;
    for (int round = 0;; ++round) {
        if (Hull(s.seeds, s.inner, &s.planes) <= 0) return float(Hull(points, corners, nullptr));
        s.farthest.assign(s.planes.size(), tolerance);
        s.farthestPoint.resize(s.planes.size());
        s.candidates.clear();
        for (const Vector3& p : candidates) {
            bool outside = false;
            for (size_t f = 0; f < s.planes.size(); ++f) {
                const double beyond = s.planes[f].Beyond(p);
                if (beyond <= tolerance) continue;
                outside = true;
                if (beyond > s.farthest[f]) s.farthest[f] = beyond, s.farthestPoint[f] = p;
            }
            if (outside) s.candidates.push_back(p);
        }
        s.outside.swap(s.candidates);
        candidates = s.outside;
        if (s.outside.size() <= FEW_LEFT || round + 1 == GROW_ROUNDS) break;
        s.seeds.assign(s.inner.begin(), s.inner.end());
        for (size_t f = 0; f < s.planes.size(); ++f) {
            if (s.farthest[f] > tolerance) s.seeds.push_back(s.farthestPoint[f]);
        }
    }
    s.candidates.assign(s.inner.begin(), s.inner.end());
    s.candidates.insert(s.candidates.end(), s.outside.begin(), s.outside.end());
    return float(Hull(s.candidates, corners, nullptr));
}

float ClipHullCorners(std::span<const Vector3> corners, const Plane& plane, bool positive, std::vector<Vector3>& out) {
    HullScratch& s = Scratch();
    const double sign = positive ? 1.0 : -1.0;
    const std::array<double, 3> n{plane.normal.x, plane.normal.y, plane.normal.z};
    s.farthest.clear();  // here: each corner's signed distance, positive on the kept side
    for (const Vector3& c : corners) s.farthest.push_back(sign * (Dot(n, c) + double(plane.distance)));
    s.clipped.clear();
    for (size_t i = 0; i < corners.size(); ++i) {
        const double di = s.farthest[i];
        if (di < 0) continue;
        s.clipped.push_back(corners[i]);
        if (di == 0) continue;
        for (size_t j = 0; j < corners.size(); ++j) {
            const double dj = s.farthest[j];
            if (dj >= 0) continue;
            // From the kept end, in double: every segment through a hull edge gives its crossing point.
            const double t = di / (di - dj);
            const Vector3& a = corners[i];
            const Vector3& b = corners[j];
            s.clipped.push_back({float(a.x + t * (double(b.x) - a.x)), float(a.y + t * (double(b.y) - a.y)),
                                 float(a.z + t * (double(b.z) - a.z))});
        }
    }
    return ComputeHullCorners(s.clipped, out);
}

}  // namespace engine
