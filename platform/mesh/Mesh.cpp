#include "platform/mesh/Mesh.h"

#include <bit>
#include <cassert>
#include <cstdlib>
#include <unordered_map>

#include "platform/mesh/PositionWelder.h"

namespace engine {

size_t Mesh::TriangleCount() const {
    size_t indices = 0;
    for (const std::vector<uint32_t>& s : subMeshes) indices += s.size();
    return indices / 3;
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    subMeshes.clear();
    cutFaceSubMesh = -1;
    bounds = Bounds{};
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds{};
        return;
    }
    // Plain comparisons rather than Vector3::Min / Max: std::fmin's NaN rules cost a library call
    // per component, and this runs over every vertex of every piece a cut makes.
    Vector3 mn = positions[0], mx = positions[0];
    for (const Vector3& p : positions) {
        for (int axis = 0; axis < 3; ++axis) {
            mn[axis] = p[axis] < mn[axis] ? p[axis] : mn[axis];
            mx[axis] = p[axis] > mx[axis] ? p[axis] : mx[axis];
        }
    }
    bounds = Bounds::FromMinMax(mn, mx);
}

float Mesh::SignedVolume() const {
    if (positions.empty()) return 0.0f;
    // Relative to one vertex, so a mesh far from the origin loses no precision to large coordinates.
    const Vector3 o = positions[0];
    double sixTimes = 0.0;
    for (const std::vector<uint32_t>& s : subMeshes) {
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vector3 a = positions[s[t]] - o, b = positions[s[t + 1]] - o, c = positions[s[t + 2]] - o;
            const double cx = static_cast<double>(b.y) * c.z - static_cast<double>(b.z) * c.y;
            const double cy = static_cast<double>(b.z) * c.x - static_cast<double>(b.x) * c.z;
            const double cz = static_cast<double>(b.x) * c.y - static_cast<double>(b.y) * c.x;
            sixTimes += a.x * cx + a.y * cy + a.z * cz;
        }
    }
    return static_cast<float>(sixTimes / 6.0);
}

namespace {

// Unmatched directed edges of `mesh` once vertex i is taken as point ids[i].
size_t CountUnmatched(const Mesh& mesh, const std::vector<uint32_t>& ids) {
    // Per undirected edge: uses low -> high minus uses high -> low.
    std::unordered_map<uint64_t, int> balance;
    for (const std::vector<uint32_t>& s : mesh.subMeshes) {
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = ids[s[t + k]], b = ids[s[t + (k + 1) % 3]];
                if (a == b) continue;
                const uint64_t key = a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
                balance[key] += a < b ? 1 : -1;
            }
        }
    }
    size_t open = 0;
    for (const auto& [key, count] : balance) open += static_cast<size_t>(std::abs(count));
    return open;
}

struct ExactPositionHash {
    size_t operator()(const Vector3& p) const {
        const auto bits = [](float v) { return std::bit_cast<uint32_t>(v + 0.0f); };  // -0 + 0 is +0
        return std::hash<uint64_t>{}((uint64_t{bits(p.x)} << 32 | bits(p.y)) ^ (uint64_t{bits(p.z)} << 16));
    }
};

}  // namespace

size_t Mesh::CountOpenEdges(float weldEpsilon) const {
    PositionWelder welder;
    welder.Reset(weldEpsilon);
    std::vector<uint32_t> ids(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) ids[i] = welder.Add(positions[i]);
    return CountUnmatched(*this, ids);
}

size_t Mesh::CountOpenEdges() const {
    std::unordered_map<Vector3, uint32_t, ExactPositionHash> known;
    std::vector<uint32_t> ids(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        ids[i] = known.try_emplace(positions[i], static_cast<uint32_t>(known.size())).first->second;
    }
    return CountUnmatched(*this, ids);
}

}  // namespace engine
