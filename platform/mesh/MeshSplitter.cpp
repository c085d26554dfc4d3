#include "platform/mesh/MeshSplitter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr uint32_t NONE = UINT32_MAX;
constexpr int POSITIVE = 0;  // part index of the positive side
constexpr int NEGATIVE = 1;

int SideOf(int sign) { return sign > 0 ? POSITIVE : NEGATIVE; }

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
    if (counts.negative == 0 && counts.positive > 0) {
        positive = mesh;
        positive.RecalculateBounds();
        return true;
    }
    if (counts.positive == 0 && counts.negative > 0) {
        negative = mesh;
        negative.RecalculateBounds();
        return true;
    }

    mesh_ = &mesh;
    planeNormal_ = unit.normal;
    capping_ = options.closeCutFace;
    BeginParts(mesh);
    if (capping_) cutFace_.Begin(unit, options.epsilon);
    for (uint32_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const std::vector<uint32_t>& indices = mesh.subMeshes[s];
        assert(indices.size() % 3 == 0);
        for (size_t t = 0; t + 2 < indices.size(); t += 3) SplitTriangle(s, &indices[t]);
    }
    if (capping_) AddCutFaces(mesh, unit);
    WritePart(parts_[POSITIVE], positive);
    WritePart(parts_[NEGATIVE], negative);
    mesh_ = nullptr;
    return true;
}

std::vector<Mesh> MeshSplitter::SplitByPlanes(const Mesh& mesh, std::span<const Plane> planes,
                                              const SplitOptions& options) {
    std::vector<Mesh> parts;
    if (mesh.IsEmpty()) return parts;
    parts.push_back(mesh);
    std::vector<Mesh> next;
    for (const Plane& plane : planes) {
        if (!plane.IsValid()) continue;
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
    return parts;
}

MeshSplitter::SideCounts MeshSplitter::MeasureDistances(const Mesh& mesh, const Plane& plane, float epsilon) {
    const size_t n = mesh.positions.size();
    distances_.resize(n);
    SideCounts counts;
    for (size_t i = 0; i < n; ++i) {
        float d = plane.GetDistanceToPoint(mesh.positions[i]);
        if (std::fabs(d) <= epsilon) d = 0.0f;
        distances_[i] = d;
        counts.positive += d > 0.0f;
        counts.negative += d < 0.0f;
    }
    return counts;
}

void MeshSplitter::BeginParts(const Mesh& mesh) {
    remap_.assign(2 * mesh.positions.size(), NONE);
    cuts_.Clear();
    for (Part& part : parts_) {
        part.positions.clear();
        part.normals.clear();
        part.uvs.clear();
        part.subMeshCount = mesh.subMeshes.size();
        if (part.subMeshes.size() < part.subMeshCount) part.subMeshes.resize(part.subMeshCount);
        for (std::vector<uint32_t>& s : part.subMeshes) s.clear();
        part.cutFaceSubMesh = mesh.cutFaceSubMesh;
        part.triangleIndices = 0;
    }
}

void MeshSplitter::SplitTriangle(uint32_t subMesh, const uint32_t* triangle) {
    const uint32_t v[3] = {triangle[0], triangle[1], triangle[2]};
    const int sign[3] = {(distances_[v[0]] > 0.0f) - (distances_[v[0]] < 0.0f),
                         (distances_[v[1]] > 0.0f) - (distances_[v[1]] < 0.0f),
                         (distances_[v[2]] > 0.0f) - (distances_[v[2]] < 0.0f)};
    const int above = (sign[0] > 0) + (sign[1] > 0) + (sign[2] > 0);
    const int below = (sign[0] < 0) + (sign[1] < 0) + (sign[2] < 0);
    if (below == 0 && above == 0) {
        KeepInPlane(subMesh, v);
    } else if (below == 0 || above == 0) {
        const int side = below == 0 ? POSITIVE : NEGATIVE;
        AddTriangle(side, subMesh, PartVertex(side, v[0]), PartVertex(side, v[1]), PartVertex(side, v[2]));
        if (side == POSITIVE && above == 1) {
            // Two corners on the plane: that edge borders the positive part's opening.
            const int k = sign[0] > 0 ? 0 : (sign[1] > 0 ? 1 : 2);
            AddSegment(mesh_->positions[v[(k + 1) % 3]], mesh_->positions[v[(k + 2) % 3]]);
        }
    } else if (above + below == 2) {
        SplitThroughVertex(subMesh, v, sign, sign[0] == 0 ? 0 : (sign[1] == 0 ? 1 : 2));
    } else {
        const int lone = sign[0] == sign[1] ? 2 : (sign[0] == sign[2] ? 1 : 0);
        SplitTwoEdges(subMesh, v, sign, lone);
    }
}

// One corner on the plane, the other two on opposite sides: one cut, a triangle for each part.
void MeshSplitter::SplitThroughVertex(uint32_t subMesh, const uint32_t (&v)[3], const int (&sign)[3], int onPlane) {
    const uint32_t z = v[onPlane], b = v[(onPlane + 1) % 3], c = v[(onPlane + 2) % 3];
    const int sideB = SideOf(sign[(onPlane + 1) % 3]), sideC = 1 - sideB;
    const CutVertex& cut = Cut(b, c);
    const uint32_t cutB = cut.index[sideB], cutC = cut.index[sideC];
    AddTriangle(sideB, subMesh, PartVertex(sideB, z), PartVertex(sideB, b), cutB);
    AddTriangle(sideC, subMesh, PartVertex(sideC, z), cutC, PartVertex(sideC, c));
    const Vector3& zp = mesh_->positions[z];
    const Vector3& cp = parts_[POSITIVE].positions[cut.index[POSITIVE]];
    if (sideB == POSITIVE) AddSegment(cp, zp);  // the positive triangle runs z -> b -> cut -> z
    else AddSegment(zp, cp);                    // the positive triangle runs z -> cut -> c -> z
}

// One corner alone on its side: a triangle for its part and a quad (two triangles) for the other.
void MeshSplitter::SplitTwoEdges(uint32_t subMesh, const uint32_t (&v)[3], const int (&sign)[3], int lone) {
    const uint32_t a = v[lone], b = v[(lone + 1) % 3], c = v[(lone + 2) % 3];
    const int sideA = SideOf(sign[lone]), other = 1 - sideA;
    const CutVertex ab = Cut(a, b);
    const CutVertex ca = Cut(c, a);
    AddTriangle(sideA, subMesh, PartVertex(sideA, a), ab.index[sideA], ca.index[sideA]);
    const uint32_t abO = ab.index[other], caO = ca.index[other];
    const uint32_t bO = PartVertex(other, b), cO = PartVertex(other, c);
    AddTriangle(other, subMesh, abO, bO, cO);
    AddTriangle(other, subMesh, abO, cO, caO);
    const Vector3& abp = parts_[POSITIVE].positions[ab.index[POSITIVE]];
    const Vector3& cap = parts_[POSITIVE].positions[ca.index[POSITIVE]];
    if (sideA == POSITIVE) AddSegment(abp, cap);  // a -> ab -> ca
    else AddSegment(cap, abp);                    // ab -> b -> c -> ca
}

// A triangle in the plane goes with the side its outward normal points away from: facing -normal, it is
// a face of the positive part lying on the plane, and its edges border that part's opening.
void MeshSplitter::KeepInPlane(uint32_t subMesh, const uint32_t (&v)[3]) {
    const Vector3& p0 = mesh_->positions[v[0]];
    const Vector3& p1 = mesh_->positions[v[1]];
    const Vector3& p2 = mesh_->positions[v[2]];
    const Vector3 facing = Vector3::Cross(p1 - p0, p2 - p0);
    const int side = Vector3::Dot(facing, planeNormal_) < 0.0f ? POSITIVE : NEGATIVE;
    AddTriangle(side, subMesh, PartVertex(side, v[0]), PartVertex(side, v[1]), PartVertex(side, v[2]));
    if (side == POSITIVE) {
        AddSegment(p0, p1);
        AddSegment(p1, p2);
        AddSegment(p2, p0);
    }
}

uint32_t MeshSplitter::PartVertex(int side, uint32_t vertex) {
    uint32_t& slot = remap_[2 * vertex + side];
    if (slot == NONE) {
        Part& part = parts_[side];
        slot = static_cast<uint32_t>(part.positions.size());
        part.positions.push_back(mesh_->positions[vertex]);
        part.normals.push_back(mesh_->normals[vertex]);
        part.uvs.push_back(mesh_->uvs[vertex]);
    }
    return slot;
}

// The vertex where the plane crosses edge (a, b), made once per edge and shared by both parts' triangles
// along it. Always interpolated from the positive end to the negative end, so that coincident edges of
// neighbouring faces (a box's edges carry one vertex per face) get bit-identical cut positions.
const MeshSplitter::CutVertex& MeshSplitter::Cut(uint32_t a, uint32_t b) {
    const EdgeKey key{std::min(a, b), std::max(a, b)};
    if (const CutVertex* found = cuts_.Find(key)) return *found;
    const uint32_t from = distances_[a] > 0.0f ? a : b;
    const uint32_t to = from == a ? b : a;
    const float t = distances_[from] / (distances_[from] - distances_[to]);
    const Vector3 position = Vector3::Lerp(mesh_->positions[from], mesh_->positions[to], t);
    const Vector3 normal = Vector3::Lerp(mesh_->normals[from], mesh_->normals[to], t).Normalized();
    const Vector2& uvFrom = mesh_->uvs[from];
    const Vector2 uv = uvFrom + (mesh_->uvs[to] - uvFrom) * t;
    CutVertex cut{};
    for (int side = 0; side < 2; ++side) {
        Part& part = parts_[side];
        cut.index[side] = static_cast<uint32_t>(part.positions.size());
        part.positions.push_back(position);
        part.normals.push_back(normal);
        part.uvs.push_back(uv);
    }
    return cuts_.Insert(key, cut);
}

void MeshSplitter::AddTriangle(int side, uint32_t subMesh, uint32_t a, uint32_t b, uint32_t c) {
    Part& part = parts_[side];
    part.subMeshes[subMesh].insert(part.subMeshes[subMesh].end(), {a, b, c});
    part.triangleIndices += 3;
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
    const uint32_t cutSubMesh =
        mesh.cutFaceSubMesh >= 0 ? static_cast<uint32_t>(mesh.cutFaceSubMesh) : static_cast<uint32_t>(mesh.subMeshes.size());
    for (int side = 0; side < 2; ++side) {
        Part& part = parts_[side];
        part.subMeshCount = std::max<size_t>(part.subMeshCount, cutSubMesh + 1);
        if (part.subMeshes.size() < part.subMeshCount) part.subMeshes.resize(part.subMeshCount);
        part.cutFaceSubMesh = static_cast<int32_t>(cutSubMesh);
        const uint32_t base = static_cast<uint32_t>(part.positions.size());
        const Vector3 normal = side == POSITIVE ? -plane.normal : plane.normal;
        part.positions.insert(part.positions.end(), positions.begin(), positions.end());
        part.normals.insert(part.normals.end(), positions.size(), normal);
        part.uvs.insert(part.uvs.end(), uvs.begin(), uvs.end());
        // The face's triangles turn counter-clockwise around the plane normal: as they are for the
        // negative part (its cap faces +normal), reversed for the positive part.
        std::vector<uint32_t>& out = part.subMeshes[cutSubMesh];
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const uint32_t a = base + triangles[t], b = base + triangles[t + 1], c = base + triangles[t + 2];
            if (side == POSITIVE) out.insert(out.end(), {a, c, b});
            else out.insert(out.end(), {a, b, c});
        }
        part.triangleIndices += triangles.size();
    }
}

void MeshSplitter::WritePart(const Part& part, Mesh& out) {
    out.Clear();
    if (part.triangleIndices == 0) return;
    out.positions.assign(part.positions.begin(), part.positions.end());
    out.normals.assign(part.normals.begin(), part.normals.end());
    out.uvs.assign(part.uvs.begin(), part.uvs.end());
    out.subMeshes.resize(part.subMeshCount);
    for (size_t s = 0; s < part.subMeshCount; ++s) {
        out.subMeshes[s].assign(part.subMeshes[s].begin(), part.subMeshes[s].end());
    }
    out.cutFaceSubMesh = part.cutFaceSubMesh;
    out.RecalculateBounds();
}

}  // namespace engine
