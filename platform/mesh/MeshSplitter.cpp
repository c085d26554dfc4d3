#include "platform/mesh/MeshSplitter.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr uint32_t NONE = UINT32_MAX;
constexpr int POSITIVE = 0;  // part index of the positive side
constexpr int NEGATIVE = 1;
// Most vertices and indices a crossing triangle can add to one part: the two-cut case gives the quad
// side two kept corners and two cut vertices, and two triangles.
constexpr size_t MAX_NEW_VERTICES = 4;
constexpr size_t MAX_NEW_INDICES = 6;
// Triangles per block of the hot loop that room is made for at once.
constexpr size_t BLOCK_TRIANGLES = 256;
// The snapping distance is at least this many float spacings at the mesh's largest coordinate.
constexpr double ROUNDING_SPACINGS = 4.0;
// A part is checked for being a sliver when it reaches less than this many snapping distances past the
// plane, or less than this fraction of the mesh's thickness along the normal.
constexpr double THIN_SNAPS = 100.0;
constexpr double THIN_FRACTION = 0.01;
// Parts of up to this many triangles are always checked for being a sliver; it costs next to nothing.
constexpr size_t FEW_TRIANGLES = 256;

size_t TriangleCount(const auto& part) {
    size_t indices = 0;
    for (size_t s = 0; s < part.subMeshCount; ++s) indices += part.subMeshes[s].Count();
    return indices / 3;
}

// Per-vertex side flags; OR-ing a triangle's three tells its case at once.
constexpr uint8_t ON_PLANE = 0;
constexpr uint8_t ABOVE = 1;
constexpr uint8_t BELOW = 2;

int SideOf(int sign) { return sign > 0 ? POSITIVE : NEGATIVE; }
int Sign(double d) { return (d > 0.0) - (d < 0.0); }

// The same plane with a unit normal; the normal is scaled down first so huge components cannot overflow.
Plane Normalised(const Plane& plane) {
    const Vector3& n = plane.normal;
    const float largest = std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)});
    const Vector3 scaled = n / largest;
    const float length = scaled.Magnitude() * largest;
    return Plane{scaled / scaled.Magnitude(), plane.distance / length};
}

}  // namespace

bool MeshSplitter::Split(const Mesh& mesh, const Plane& plane, Mesh& positive, Mesh& negative,
                         const SplitOptions& options) {
    assert(&positive != &mesh && &negative != &mesh && &positive != &negative);
    assert(mesh.normals.size() == mesh.positions.size() && mesh.uvs.size() == mesh.positions.size());
    assert(options.epsilon > 0.0f);
    positive.Clear();
    negative.Clear();
    if (!plane.IsValid()) return false;
    const Plane unit = Normalised(plane);
    if (!unit.IsValid()) return false;

    const SideCounts counts = MeasureDistances(mesh, unit, options.epsilon);
    if (counts.negative == 0 && counts.positive > 0) return KeepWhole(mesh, positive);
    if (counts.positive == 0 && counts.negative > 0) return KeepWhole(mesh, negative);
    if (counts.positive == 0 && counts.negative == 0) {
        // The whole mesh lies within the snapping distance of the plane: nothing to cut off either side.
        return KeepWhole(mesh, unit.GetDistanceToPoint(mesh.bounds.center) >= 0.0f ? positive : negative);
    }

    mesh_ = &mesh;
    planeNormal_ = unit.normal;
    capping_ = options.closeCutFace;
    snap_ = counts.snap;
    flat_.clear();
    negativeEdges_.clear();
    BeginParts(mesh);
    if (capping_) cutFace_.Begin(unit);
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        target_[POSITIVE] = &parts_[POSITIVE].subMeshes[s];
        target_[NEGATIVE] = &parts_[NEGATIVE].subMeshes[s];
        subMesh_ = static_cast<uint32_t>(s);
        SplitSubMesh(mesh.subMeshes[s]);
    }
    if (capping_) {
        KeepFlatTriangles();
        AddCutFaces(mesh, unit);
        // A part that reaches only a little way past the plane, or has only a few triangles, may still be
        // a sliver thinner than the snapping distance (a needle or flap of degenerate triangles left by an
        // earlier cut, say): then the plane cuts nothing rather than leave a piece with no volume.
        const double thin = std::max(THIN_SNAPS * counts.snap, THIN_FRACTION * (counts.reach[0] + counts.reach[1]));
        for (int side = 0; side < 2; ++side) {
            const bool suspect = counts.reach[side] < thin || TriangleCount(parts_[side]) <= FEW_TRIANGLES;
            if (suspect && IsSliver(side, unit, counts.snap)) {
                mesh_ = nullptr;
                return KeepWhole(mesh, side == POSITIVE ? negative : positive);
            }
        }
    }
    WritePart(parts_[POSITIVE], positive);
    WritePart(parts_[NEGATIVE], negative);
    mesh_ = nullptr;
    return true;
}

std::vector<Mesh> MeshSplitter::SplitByPlanes(const Mesh& mesh, std::span<const Plane> planes,
                                              const SplitOptions& options) {
    std::vector<Mesh> parts;
    if (mesh.IsEmpty()) return parts;
    // The input itself is split by the first plane that crosses it: a whole high-poly mesh is copied only
    // when no plane crosses it.
    bool whole = true;
    std::vector<Mesh> next;
    for (const Plane& plane : planes) {
        if (!plane.IsValid()) continue;
        if (whole) {
            Mesh a, b;
            Split(mesh, plane, a, b, options);
            if (a.IsEmpty() || b.IsEmpty()) continue;
            parts.push_back(std::move(a));
            parts.push_back(std::move(b));
            whole = false;
            continue;
        }
        next.clear();
        for (Mesh& part : parts) {
            Mesh a, b;
            Split(part, plane, a, b, options);
            if (a.IsEmpty() || b.IsEmpty()) {
                next.push_back(std::move(part));  // not crossed: keep the part itself, not its copy
                continue;
            }
            next.push_back(std::move(a));
            next.push_back(std::move(b));
        }
        parts.swap(next);
    }
    if (whole) parts.push_back(mesh);
    return parts;
}

// Classifies every vertex once, by its position alone: vertices at one position (a box corner has one per
// face) get bit-identical distances and sides, so every triangle around a point agrees about it. The
// distance is taken in double, so that at large coordinates the side and the cut points stay true.
MeshSplitter::SideCounts MeshSplitter::MeasureDistances(const Mesh& mesh, const Plane& plane, float epsilon) {
    const size_t n = mesh.positions.size();
    distances_.resize(n);
    sideFlags_.resize(n);
    const double nx = plane.normal.x, ny = plane.normal.y, nz = plane.normal.z, offset = plane.distance;
    float largest = 0.0f;  // largest coordinate magnitude
    const Vector3* positions = mesh.positions.data();
    double* distances = distances_.data();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = positions[i];
        distances[i] = nx * p.x + ny * p.y + nz * p.z + offset;
        // Plain comparisons: std::fmax's NaN rules cost a library call per use.
        const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
        const float m = ax > ay ? (ax > az ? ax : az) : (ay > az ? ay : az);
        largest = m > largest ? m : largest;
    }
    // Far from the origin float spacing outgrows epsilon; cut points are rounded to that spacing, so a
    // vertex nearer the plane than a few spacings could end up beyond its own cut points.
    const double snap = std::max(static_cast<double>(epsilon), ROUNDING_SPACINGS * FLT_EPSILON * largest);
    SideCounts counts;
    counts.snap = snap;
    uint8_t* flags = sideFlags_.data();
    double high = 0.0, low = 0.0;  // largest and smallest distance
    for (size_t i = 0; i < n; ++i) {
        double d = distances[i];
        d = std::fabs(d) <= snap ? 0.0 : d;  // snapped onto the plane: no sliver next to this vertex
        distances[i] = d;
        flags[i] = d > 0.0 ? ABOVE : (d < 0.0 ? BELOW : ON_PLANE);
        counts.positive += d > 0.0;
        counts.negative += d < 0.0;
        high = d > high ? d : high;
        low = d < low ? d : low;
    }
    counts.reach[POSITIVE] = high;
    counts.reach[NEGATIVE] = -low;
    return counts;
}

bool MeshSplitter::KeepWhole(const Mesh& mesh, Mesh& side) {
    side = mesh;
    side.RecalculateBounds();
    return true;
}

// True when the part on `side`, cap included, holds less volume than a cone of the snapping distance's
// height over its cap: thinner on average than the plane can tell apart from its faces.
bool MeshSplitter::IsSliver(int side, const Plane& plane, double snap) const {
    const Part& part = parts_[side];
    const Vector3 origin = plane.normal * -plane.distance;  // on the plane
    double sixVolume = 0.0, twiceCapArea = 0.0;
    for (size_t s = 0; s < part.subMeshCount; ++s) {
        const std::span<const uint32_t> indices = part.subMeshes[s].Items();
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const Vector3 a = part.vertices[indices[t]].position - origin;
            const Vector3 b = part.vertices[indices[t + 1]].position - origin;
            const Vector3 c = part.vertices[indices[t + 2]].position - origin;
            const double cx = static_cast<double>(b.y) * c.z - static_cast<double>(b.z) * c.y;
            const double cy = static_cast<double>(b.z) * c.x - static_cast<double>(b.x) * c.z;
            const double cz = static_cast<double>(b.x) * c.y - static_cast<double>(b.y) * c.x;
            sixVolume += a.x * cx + a.y * cy + a.z * cz;
            if (static_cast<int32_t>(s) == part.cutFaceSubMesh) {
                twiceCapArea += Vector3::Cross(b - a, c - a).Magnitude();
            }
        }
    }
    return sixVolume / 6.0 <= twiceCapArea / 2.0 * snap / 3.0;
}

void MeshSplitter::BeginParts(const Mesh& mesh) {
    remap_.assign(2 * mesh.positions.size(), NONE);
    cuts_.Clear();
    for (Part& part : parts_) {
        part.vertices.Clear();
        part.subMeshCount = mesh.subMeshes.size();
        if (part.subMeshes.size() < part.subMeshCount) part.subMeshes.resize(part.subMeshCount);
        for (ScratchArray<uint32_t>& s : part.subMeshes) s.Clear();
        part.cutFaceSubMesh = mesh.cutFaceSubMesh;
    }
}

// The index of an input vertex in a part, copied there on first use (room made by the caller).
uint32_t MeshSplitter::PartVertex(int side, uint32_t vertex) {
    const uint32_t slot = remap_[2 * vertex + side];
    return slot != NONE ? slot : CopyVertex(side, vertex);
}

uint32_t MeshSplitter::CopyVertex(int side, uint32_t vertex) {
    ScratchArray<Vertex>& vertices = parts_[side].vertices;
    const uint32_t slot = static_cast<uint32_t>(vertices.Count());
    vertices.Push({mesh_->positions[vertex], mesh_->normals[vertex], mesh_->uvs[vertex]});
    remap_[2 * vertex + side] = slot;
    return slot;
}

void MeshSplitter::AddTriangle(int side, uint32_t a, uint32_t b, uint32_t c) {
    ScratchArray<uint32_t>& indices = *target_[side];
    indices.Push(a);
    indices.Push(b);
    indices.Push(c);
}

// The hot loop. Most triangles lie wholly on one side and take the short path: three vertex lookups
// and three index writes. Room is made once per block of triangles, for the most any of them can add.
void MeshSplitter::SplitSubMesh(const std::vector<uint32_t>& indices) {
    assert(indices.size() % 3 == 0);
    const uint32_t* in = indices.data();
    const size_t triangles = indices.size() / 3;
    for (size_t block = 0; block < triangles; block += BLOCK_TRIANGLES) {
        const size_t end = std::min(triangles, block + BLOCK_TRIANGLES);
        for (int side = 0; side < 2; ++side) {
            parts_[side].vertices.Reserve(MAX_NEW_VERTICES * (end - block));
            target_[side]->Reserve(MAX_NEW_INDICES * (end - block));
        }
        for (size_t t = block; t < end; ++t) {
            const uint32_t v[3] = {in[3 * t], in[3 * t + 1], in[3 * t + 2]};
            const uint8_t f0 = sideFlags_[v[0]], f1 = sideFlags_[v[1]], f2 = sideFlags_[v[2]];
            const uint8_t flags = f0 | f1 | f2;
            if (flags == ABOVE || flags == BELOW) {
                const int side = flags == ABOVE ? POSITIVE : NEGATIVE;
                AddTriangle(side, PartVertex(side, v[0]), PartVertex(side, v[1]), PartVertex(side, v[2]));
                if ((f0 & f1 & f2) == ON_PLANE) {
                    if (side == POSITIVE)
                        AddOnPlaneEdge(v);
                    else if (capping_)
                        AddNegativeOnPlaneEdge(v);
                }
            } else if (flags == ON_PLANE) {
                KeepInPlane(v);
            } else {
                SplitCrossing(v);
            }
        }
    }
}

// A positive triangle touching the plane: if two corners lie on it, that edge borders the positive
// part's opening.
void MeshSplitter::AddOnPlaneEdge(const uint32_t (&v)[3]) {
    for (int k = 0; k < 3; ++k) {
        if (sideFlags_[v[k]] == ABOVE && sideFlags_[v[(k + 1) % 3]] == ON_PLANE &&
            sideFlags_[v[(k + 2) % 3]] == ON_PLANE) {
            AddSegment(mesh_->positions[v[(k + 1) % 3]], mesh_->positions[v[(k + 2) % 3]]);
        }
    }
}

// A negative triangle touching the plane: the same for its edge on the plane, kept apart.
void MeshSplitter::AddNegativeOnPlaneEdge(const uint32_t (&v)[3]) {
    for (int k = 0; k < 3; ++k) {
        if (sideFlags_[v[k]] == BELOW && sideFlags_[v[(k + 1) % 3]] == ON_PLANE &&
            sideFlags_[v[(k + 2) % 3]] == ON_PLANE) {
            const Vector3& from = mesh_->positions[v[(k + 1) % 3]];
            negativeEdges_.insert(negativeEdges_.end(), {from, mesh_->positions[v[(k + 2) % 3]]});
        }
    }
}

// A triangle with corners on both sides.
void MeshSplitter::SplitCrossing(const uint32_t (&v)[3]) {
    const int sign[3] = {Sign(distances_[v[0]]), Sign(distances_[v[1]]), Sign(distances_[v[2]])};
    if (sign[0] == 0 || sign[1] == 0 || sign[2] == 0) {
        SplitThroughVertex(v, sign, sign[0] == 0 ? 0 : (sign[1] == 0 ? 1 : 2));
    } else {
        SplitTwoEdges(v, sign, sign[0] == sign[1] ? 2 : (sign[0] == sign[2] ? 1 : 0));
    }
}

// One corner on the plane, the other two on opposite sides: one cut, a triangle for each part.
void MeshSplitter::SplitThroughVertex(const uint32_t (&v)[3], const int (&sign)[3], int onPlane) {
    const uint32_t z = v[onPlane], b = v[(onPlane + 1) % 3], c = v[(onPlane + 2) % 3];
    const int sideB = SideOf(sign[(onPlane + 1) % 3]), sideC = 1 - sideB;
    const CutVertex cut = Cut(b, c);
    const Vector3& zp = mesh_->positions[z];
    const Vector3& cp = parts_[POSITIVE].vertices[cut.index[POSITIVE]].position;
    // The cut point can round onto the corner on the plane: then both halves cover nothing (see
    // SplitTwoEdges) and are left out; b and c lie off the plane, so no other corners can meet.
    if (zp == cp) return;
    AddTriangle(sideB, PartVertex(sideB, z), PartVertex(sideB, b), cut.index[sideB]);
    AddTriangle(sideC, PartVertex(sideC, z), cut.index[sideC], PartVertex(sideC, c));
    if (sideB == POSITIVE)
        AddSegment(cp, zp);  // the positive triangle runs z -> b -> cut -> z
    else
        AddSegment(zp, cp);  // the positive triangle runs z -> cut -> c -> z
}

// One corner alone on its side: a triangle for its part and a quad (two triangles) for the other.
void MeshSplitter::SplitTwoEdges(const uint32_t (&v)[3], const int (&sign)[3], int lone) {
    const uint32_t a = v[lone], b = v[(lone + 1) % 3], c = v[(lone + 2) % 3];
    const int sideA = SideOf(sign[lone]), other = 1 - sideA;
    const CutVertex ab = Cut(a, b);
    const CutVertex ca = Cut(c, a);
    const Vector3& abp = parts_[POSITIVE].vertices[ab.index[POSITIVE]].position;
    const Vector3& cap = parts_[POSITIVE].vertices[ca.index[POSITIVE]].position;
    // Two cut points of nearly parallel edges (a sliver left by an earlier cut, met by a plane next to
    // it) can round to one position. The triangles with both as corners then cover nothing, and would
    // put their other edge on the part twice each way (folded, no longer one face on each side of an
    // edge); it is one edge both ways, so leaving them out keeps the part closed. The cap drops the
    // zero-length segment between them too. The corners off the plane cannot meet the cut points.
    const bool collapsed = abp == cap;
    const uint32_t bO = PartVertex(other, b), cO = PartVertex(other, c);
    AddTriangle(other, ab.index[other], bO, cO);
    if (collapsed) return;
    AddTriangle(sideA, PartVertex(sideA, a), ab.index[sideA], ca.index[sideA]);
    AddTriangle(other, ab.index[other], cO, ca.index[other]);
    if (sideA == POSITIVE)
        AddSegment(abp, cap);  // a -> ab -> ca
    else
        AddSegment(cap, abp);  // ab -> b -> c -> ca
}

// A triangle in the plane goes with the side its outward normal points away from: facing -normal, it is
// a face of the positive part lying on the plane, and its edges border that part's opening. Which way it
// faces is read as the cap reads it, on the cap's rounded in-plane coordinates, so the cap never takes a
// triangle as facing one way while the walls keep it on the other side. A triangle thinner than the
// snapping distance there (a sliver of wall within the snapping distance, seen edge-on) has no facing
// rounding can be trusted with; it waits for its neighbours (KeepFlatTriangles).
void MeshSplitter::KeepInPlane(const uint32_t (&v)[3]) {
    const Vector3& p0 = mesh_->positions[v[0]];
    const Vector3& p1 = mesh_->positions[v[1]];
    const Vector3& p2 = mesh_->positions[v[2]];
    if (!capping_) {
        const Vector3 facing = Vector3::Cross(p1 - p0, p2 - p0);
        KeepInPlaneOn(Vector3::Dot(facing, planeNormal_) < 0.0f ? POSITIVE : NEGATIVE, v);
        return;
    }
    const double turn = cutFace_.Turn(p0, p1, p2);  // twice the area on the plane
    const double longest = std::sqrt(
        std::max({static_cast<double>((p1 - p0).SqrMagnitude()), static_cast<double>((p2 - p1).SqrMagnitude()),
                  static_cast<double>((p0 - p2).SqrMagnitude())}));
    if (std::fabs(turn) <= snap_ * longest) {
        flat_.push_back({{v[0], v[1], v[2]}, subMesh_});
        return;
    }
    KeepInPlaneOn(turn < 0.0 ? POSITIVE : NEGATIVE, v);
}

void MeshSplitter::KeepInPlaneOn(int side, const uint32_t (&v)[3]) {
    AddTriangle(side, PartVertex(side, v[0]), PartVertex(side, v[1]), PartVertex(side, v[2]));
    if (side == POSITIVE) {
        AddSegment(mesh_->positions[v[0]], mesh_->positions[v[1]]);
        AddSegment(mesh_->positions[v[1]], mesh_->positions[v[2]]);
        AddSegment(mesh_->positions[v[2]], mesh_->positions[v[0]]);
    } else if (capping_) {
        for (int k = 0; k < 3; ++k) {
            negativeEdges_.insert(negativeEdges_.end(), {mesh_->positions[v[k]], mesh_->positions[v[(k + 1) % 3]]});
        }
    }
}

uint64_t MeshSplitter::SegmentKeyHasher::Hash(const SegmentKey& k) {
    const auto bits = [](float f) { return uint64_t{std::bit_cast<uint32_t>(f + 0.0f)}; };  // -0 is +0
    return MixHash((bits(k.from.x) << 32 | bits(k.from.y)) ^
                   (bits(k.from.z) << 32 | bits(k.to.x)) * 0x9e3779b97f4a7c15ull ^
                   (bits(k.to.y) << 32 | bits(k.to.z)) * 0xc2b2ae3d27d4eb4full);
}

// The flat in-plane triangles, after every other triangle has been placed: each goes with the side of the
// neighbours across its edges. A neighbour on the plane side of edge a -> b left b -> a among the cap's
// segments (positive) or among negativeEdges_ (negative). It goes with the side more of its edges meet
// (on a tie, its turn decides), so that on the positive side its edges cancel its neighbours' on the cap
// instead of the cap covering it a second time, and on the negative side the cap does not run round it.
// Rare (cuts flush with a face next to an earlier cut make them); the edge set is built only then.
void MeshSplitter::KeepFlatTriangles() {
    if (flat_.empty()) return;
    segmentSet_.Clear();
    const auto key = [](const Vector3& a, const Vector3& b) {
        return SegmentKey{a + Vector3::Zero(), b + Vector3::Zero()};  // -0 is +0
    };
    const auto insert = [&](const Vector3& a, const Vector3& b, uint8_t side) {
        if (uint8_t* found = segmentSet_.Find(key(a, b))) {
            *found |= side;
        } else {
            segmentSet_.Insert(key(a, b), side);
        }
    };
    const std::span<const Vector3> segments = cutFace_.Segments();
    for (size_t s = 0; s < segments.size(); s += 2) insert(segments[s], segments[s + 1], 1);
    for (size_t s = 0; s < negativeEdges_.size(); s += 2) insert(negativeEdges_[s], negativeEdges_[s + 1], 2);
    // Twice: a flat triangle whose neighbours are flat too is told by them once they are placed.
    for (int pass = 0; pass < 2; ++pass) {
        for (FlatTriangle& t : flat_) {
            if (t.subMesh == UINT32_MAX) continue;  // placed
            const Vector3* p[3] = {&mesh_->positions[t.v[0]], &mesh_->positions[t.v[1]], &mesh_->positions[t.v[2]]};
            int positive = 0, negative = 0;
            for (int k = 0; k < 3; ++k) {
                const uint8_t* found = segmentSet_.Find(key(*p[(k + 1) % 3], *p[k]));
                if (!found) continue;
                positive += (*found & 1) != 0;
                negative += (*found & 2) != 0;
            }
            if (positive == negative && pass == 0) continue;
            const int side = positive > negative   ? POSITIVE
                             : positive < negative ? NEGATIVE
                                                   : (cutFace_.Turn(*p[0], *p[1], *p[2]) < 0.0 ? POSITIVE : NEGATIVE);
            target_[POSITIVE] = &parts_[POSITIVE].subMeshes[t.subMesh];
            target_[NEGATIVE] = &parts_[NEGATIVE].subMeshes[t.subMesh];
            for (int s = 0; s < 2; ++s) {
                parts_[s].vertices.Reserve(3);
                target_[s]->Reserve(3);
            }
            KeepInPlaneOn(side, t.v);
            for (int k = 0; k < 3; ++k) insert(*p[k], *p[(k + 1) % 3], side == POSITIVE ? 1 : 2);
            t.subMesh = UINT32_MAX;
        }
    }
}

// The vertex where the plane crosses edge (a, b), made once per edge and shared by both parts' triangles
// along it and by the cap. Its position depends only on the two end positions, always interpolated from
// the positive end to the negative end in double, so that coincident edges of neighbouring faces (a box's
// edges carry one vertex per face) get bit-identical cut positions: the pieces close exactly.
const MeshSplitter::CutVertex& MeshSplitter::Cut(uint32_t a, uint32_t b) {
    const EdgeKey key{std::min(a, b), std::max(a, b)};
    if (const CutVertex* found = cuts_.Find(key)) return *found;
    const uint32_t from = distances_[a] > 0.0 ? a : b;
    const uint32_t to = from == a ? b : a;
    const double t = distances_[from] / (distances_[from] - distances_[to]);
    const Vector3& p = mesh_->positions[from];
    const Vector3& q = mesh_->positions[to];
    const auto lerp = [t](float u, float v) { return static_cast<float>(u + (static_cast<double>(v) - u) * t); };
    const float tf = static_cast<float>(t);
    const Vector2& uvFrom = mesh_->uvs[from];
    const Vertex vertex{{lerp(p.x, q.x), lerp(p.y, q.y), lerp(p.z, q.z)},
                        Vector3::Lerp(mesh_->normals[from], mesh_->normals[to], tf).Normalized(),
                        uvFrom + (mesh_->uvs[to] - uvFrom) * tf};
    CutVertex cut{};
    for (int side = 0; side < 2; ++side) {
        ScratchArray<Vertex>& vertices = parts_[side].vertices;
        cut.index[side] = static_cast<uint32_t>(vertices.Count());
        vertices.Push(vertex);
    }
    return cuts_.Insert(key, cut);
}

void MeshSplitter::AddSegment(const Vector3& from, const Vector3& to) {
    if (capping_) cutFace_.AddSegment(from, to);
}

void MeshSplitter::AddCutFaces(const Mesh& mesh, const Plane& plane) {
    cutFace_.Build();
    const std::span<const uint32_t> triangles = cutFace_.Triangles();
    if (triangles.empty()) return;
    const std::span<const Vector3> positions = cutFace_.Positions();
    const std::span<const Vector2> uvs = cutFace_.Uvs();
    const size_t cutSubMesh =
        mesh.cutFaceSubMesh >= 0 ? static_cast<size_t>(mesh.cutFaceSubMesh) : mesh.subMeshes.size();
    for (int side = 0; side < 2; ++side) {
        Part& part = parts_[side];
        part.subMeshCount = std::max(part.subMeshCount, cutSubMesh + 1);
        if (part.subMeshes.size() < part.subMeshCount) part.subMeshes.resize(part.subMeshCount);
        part.cutFaceSubMesh = static_cast<int32_t>(cutSubMesh);
        const uint32_t base = static_cast<uint32_t>(part.vertices.Count());
        const Vector3 normal = side == POSITIVE ? -plane.normal : plane.normal;
        part.vertices.Reserve(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) part.vertices.Push({positions[i], normal, uvs[i]});
        // The face's triangles turn counter-clockwise around the plane normal: as they are for the
        // negative part (its cap faces +normal), reversed for the positive part.
        ScratchArray<uint32_t>& out = part.subMeshes[cutSubMesh];
        out.Reserve(triangles.size());
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const uint32_t a = base + triangles[t], b = base + triangles[t + 1], c = base + triangles[t + 2];
            out.Push(a);
            out.Push(side == POSITIVE ? c : b);
            out.Push(side == POSITIVE ? b : c);
        }
    }
}

void MeshSplitter::WritePart(const Part& part, Mesh& out) {
    out.Clear();
    size_t indices = 0;
    for (size_t s = 0; s < part.subMeshCount; ++s) indices += part.subMeshes[s].Count();
    if (indices == 0) return;
    const std::span<const Vertex> vertices = part.vertices.Items();
    out.positions.resize(vertices.size());
    out.normals.resize(vertices.size());
    out.uvs.resize(vertices.size());
    Vector3* positions = out.positions.data();
    Vector3* normals = out.normals.data();
    Vector2* uvs = out.uvs.data();
    // The bounds on the way (plain comparisons: std::fmin's NaN rules cost a library call per use).
    Vector3 low = vertices[0].position, high = low;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        positions[i] = v.position;
        normals[i] = v.normal;
        uvs[i] = v.uv;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = v.position[axis] < low[axis] ? v.position[axis] : low[axis];
            high[axis] = v.position[axis] > high[axis] ? v.position[axis] : high[axis];
        }
    }
    out.subMeshes.resize(part.subMeshCount);
    for (size_t s = 0; s < part.subMeshCount; ++s) {
        const std::span<const uint32_t> items = part.subMeshes[s].Items();
        out.subMeshes[s].assign(items.begin(), items.end());
    }
    out.cutFaceSubMesh = part.cutFaceSubMesh;
    out.bounds = Bounds::FromMinMax(low, high);
}

}  // namespace engine
