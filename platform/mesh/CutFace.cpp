#include "platform/mesh/CutFace.h"

#include <bit>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr uint32_t NONE = UINT32_MAX;

}  // namespace

uint64_t CutFaceBuilder::PositionHasher::Hash(const Vector3& p) {
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v + 0.0f); };  // -0 + 0 is +0
    return MixHash((uint64_t{bits(p.x)} << 32 | bits(p.y)) ^ uint64_t{bits(p.z)} * 0x9e3779b97f4a7c15ull);
}

void CutFaceBuilder::Begin(const Plane& plane) {
    plane_ = plane;
    const Vector3& n = plane.normal;
    // The helper must not run nearly parallel to the normal, or the cross product would shrink
    // towards zero. If x and y both reach 0.57, a unit normal has z * z of at most 1 - 2 * 0.3249
    // = 0.3502, so the third axis is well clear of it.
    const Vector3 helper =
        std::fabs(n.x) < 0.57f ? Vector3::Right() : (std::fabs(n.y) < 0.57f ? Vector3::Up() : Vector3::Forward());
    axisU_ = Vector3::Cross(helper, n).Normalized();
    axisV_ = Vector3::Cross(n, axisU_);
    segments_.clear();
    positions_.clear();
    uvs_.clear();
    triangles_.clear();
}

void CutFaceBuilder::Build() {
    JoinSegments();
    CancelOpposites();
    ChainLoops();
    // The leading 0 is present even without loops, so one entry means nothing closed and the face
    // stays empty as Begin left it.
    if (loopStarts_.size() < 2) return;
    triangulator_.Triangulate(points2d_, loopIndices_, loopStarts_, pointTriangles_,
                              PolygonTriangulator::Orphans::Cover);
    EmitFace();
}

// A point's coordinates on the plane's axes, computed in double and rounded to float once.
Vector2 CutFaceBuilder::Project(const Vector3& p) const {
    const auto dot = [&p](const Vector3& axis) {
        return static_cast<float>(static_cast<double>(p.x) * axis.x + static_cast<double>(p.y) * axis.y +
                                  static_cast<double>(p.z) * axis.z);
    };
    return {dot(axisU_), dot(axisV_)};
}

double CutFaceBuilder::Turn(const Vector3& a, const Vector3& b, const Vector3& c) const {
    const Vector2 p = Project(a), q = Project(b), r = Project(c);
    // Differences of floats are exact in double.
    const double ux = static_cast<double>(q.x) - p.x, uy = static_cast<double>(q.y) - p.y;
    const double vx = static_cast<double>(r.x) - p.x, vy = static_cast<double>(r.y) - p.y;
    return ux * vy - uy * vx;
}

uint32_t CutFaceBuilder::PointId(const Vector3& p) {
    if (const uint32_t* id = pointIds_.Find(p)) return *id;
    const uint32_t id = static_cast<uint32_t>(points_.size());
    points_.push_back(p);
    pointIds_.Insert(p, id);
    return id;
}

void CutFaceBuilder::JoinSegments() {
    pointIds_.Clear();
    points_.clear();
    edges_.clear();
    for (size_t s = 0; s < segments_.size(); s += 2) {
        const Edge e{PointId(segments_[s]), PointId(segments_[s + 1])};
        if (e.from != e.to) edges_.push_back(e);
    }
    const uint32_t points = static_cast<uint32_t>(points_.size());
    points2d_.resize(points);
    for (uint32_t p = 0; p < points; ++p) points2d_[p] = Project(points_[p]);
    // Outgoing edges per point, by counting sort.
    outStart_.assign(points + 1, 0);
    for (const Edge& e : edges_) ++outStart_[e.from + 1];
    for (uint32_t p = 0; p < points; ++p) outStart_[p + 1] += outStart_[p];
    outEdges_.resize(edges_.size());
    vertexOfPoint_.assign(points, 0);  // borrowed as a fill cursor per point
    for (uint32_t e = 0; e < edges_.size(); ++e) {
        const uint32_t p = edges_[e].from;
        outEdges_[outStart_[p] + vertexOfPoint_[p]++] = e;
    }
    available_.assign(edges_.size(), 1);
}

// An edge a -> b met by an edge b -> a is no border: both sides of it belong to the positive part
// (a triangle lying in the plane next to one that leaves it, say). Drop both.
void CutFaceBuilder::CancelOpposites() {
    for (uint32_t e = 0; e < edges_.size(); ++e) {
        if (!available_[e]) continue;
        const Edge& edge = edges_[e];
        for (uint32_t k = outStart_[edge.to]; k < outStart_[edge.to + 1]; ++k) {
            const uint32_t f = outEdges_[k];
            // Edges cancel one for one: two a -> b against a single b -> a leave one a -> b
            // standing.
            if (available_[f] && edges_[f].to == edge.from) {
                available_[e] = available_[f] = 0;
                break;
            }
        }
    }
}

void CutFaceBuilder::ChainLoops() {
    loopIndices_.clear();
    loopStarts_.assign(1, 0);
    for (uint32_t first = 0; first < edges_.size(); ++first) {
        if (!available_[first]) continue;
        const size_t loopBegin = loopIndices_.size();
        const uint32_t startPoint = edges_[first].from;
        uint32_t edge = first;
        bool closed = false;
        for (;;) {
            // Marked before moving on, so a walk can't take an edge twice and must end.
            available_[edge] = 0;
            loopIndices_.push_back(edges_[edge].from);
            if (edges_[edge].to == startPoint) {
                closed = true;
                break;
            }
            edge = NextEdge(edge);
            if (edge == NONE) break;
        }
        if (closed && loopIndices_.size() - loopBegin >= 3) {
            loopStarts_.push_back(static_cast<uint32_t>(loopIndices_.size()));
        } else {
            // Drops the points of a chain that hit a dead end; its edges stay used and don't start
            // another walk.
            loopIndices_.resize(loopBegin);
        }
    }
}

// The available edge leaving the end of `edge`; where several leave one point (loops touching there),
// the one turning furthest left, which keeps each loop around its own region.
uint32_t CutFaceBuilder::NextEdge(uint32_t edge) const {
    const uint32_t at = edges_[edge].to;
    const Vector2 in = points2d_[at] - points2d_[edges_[edge].from];
    uint32_t best = NONE;
    double bestTurn = -10.0;
    if (outStart_[at + 1] - outStart_[at] == 1) {  // the usual case: one way on
        // The count in outStart_ includes cancelled and chained edges, so even a lone edge needs
        // the check.
        const uint32_t only = outEdges_[outStart_[at]];
        return available_[only] ? only : NONE;
    }
    for (uint32_t k = outStart_[at]; k < outStart_[at + 1]; ++k) {
        const uint32_t f = outEdges_[k];
        if (!available_[f]) continue;
        const Vector2 out = points2d_[edges_[f].to] - points2d_[at];
        // Signed angle from in to out, positive to the left: arriving along (1, 0), leaving along
        // (0, 1) gives a quarter turn of +pi/2 and (0, -1) gives -pi/2, so the first wins.
        const double turn = std::atan2(static_cast<double>(in.x) * out.y - static_cast<double>(in.y) * out.x,
                                       static_cast<double>(in.x) * out.x + static_cast<double>(in.y) * out.y);
        if (best == NONE || turn > bestTurn) {
            best = f;
            bestTurn = turn;
        }
    }
    return best;
}

void CutFaceBuilder::EmitFace() {
    const uint32_t joined = static_cast<uint32_t>(points_.size());
    vertexOfPoint_.assign(points2d_.size(), NONE);
    // The 2D coordinates are dot products with the in-plane axes and lack the offset along the
    // normal. This point supplies it: normal (0, 0, 1) with distance -2 gives (0, 0, 2).
    const Vector3 origin = plane_.normal * -plane_.distance;
    for (uint32_t p : pointTriangles_) {
        uint32_t& v = vertexOfPoint_[p];
        // Vertices are made on first use, so points that no triangle refers to never reach the
        // face.
        if (v == NONE) {
            v = static_cast<uint32_t>(positions_.size());
            const Vector2 q = points2d_[p];
            // Loop points keep the position the walls have; points the triangulator added sit on the plane.
            positions_.push_back(p < joined ? points_[p] : origin + axisU_ * q.x + axisV_ * q.y);
            uvs_.push_back(q);
        }
        triangles_.push_back(v);
    }
}

}  // namespace engine
