#pragma once
// Block shapes shared by the mesh tests, each with its exact volume.

#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/PositionWelder.h"

namespace engine::test {

struct Shape {
    std::string name;
    Mesh mesh;
    float volume;  // exact, local units cubed
};

// A uniformly random unit vector (rejection sampling in the unit ball).
inline Vector3 RandomDirection(Rng& rng) {
    for (;;) {
        const Vector3 v{rng.Value() * 2 - 1, rng.Value() * 2 - 1, rng.Value() * 2 - 1};
        if (v.SqrMagnitude() > 0.01f && v.SqrMagnitude() <= 1.0f) return v.Normalized();
    }
}

inline Vector3 RandomVertex(const Mesh& m, Rng& rng) {
    return m.positions[static_cast<size_t>(rng.Range(0, static_cast<int>(m.positions.size())))];
}

// L-shaped (concave) outline: a 2 x 1 bar with a 1 x 1 arm on its left end; area 3.
inline std::vector<Vector2> LOutline() { return {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; }

// The same mesh with coincident vertices merged (normals averaged, first uv kept): every edge is then
// shared by index, as in a smooth mesh.
inline Mesh Welded(const Mesh& m) {
    PositionWelder welder;
    welder.Reset(1e-6f);
    std::vector<uint32_t> id(m.positions.size());
    Mesh out;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        id[i] = welder.Add(m.positions[i]);
        if (id[i] == out.positions.size()) {
            out.positions.push_back(m.positions[i]);
            out.normals.push_back(m.normals[i]);
            out.uvs.push_back(m.uvs[i]);
            out.normals.back() = Vector3::Zero();
        }
        out.normals[id[i]] += m.normals[i];
    }
    for (Vector3& n : out.normals) n = n.Normalized();
    for (const std::vector<uint32_t>& s : m.subMeshes) {
        out.subMeshes.emplace_back();
        for (uint32_t i : s) out.subMeshes.back().push_back(id[i]);
    }
    out.RecalculateBounds();
    return out;
}

// A box whose top face (normal +y) is a second material, sub-mesh 1.
inline Mesh TwoMaterialBox() {
    Mesh m = Mesh::Box({1.0f, 1.0f, 1.0f});
    std::vector<uint32_t> outer, top;
    const std::vector<uint32_t>& all = m.subMeshes[0];
    for (size_t t = 0; t < all.size(); t += 3) {
        std::vector<uint32_t>& to = m.normals[all[t]].y > 0.5f ? top : outer;
        to.insert(to.end(), all.begin() + t, all.begin() + t + 3);
    }
    m.subMeshes = {outer, top};
    return m;
}

inline std::vector<Shape> Shapes() {
    const std::vector<Vector2> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const std::vector<Vector2> holeA{{-0.6f, -0.5f}, {-0.1f, -0.5f}, {-0.3f, 0.6f}};  // clockwise or not: normalised
    const std::vector<Vector2> holeB{{0.2f, -0.4f}, {0.7f, -0.4f}, {0.7f, 0.5f}, {0.2f, 0.5f}};
    const std::vector<Vector2> uOutline{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    return {
        {"box", Mesh::Box({1.0f, 2.0f, 0.5f}), 1.0f},
        {"gridBox", Mesh::Box({1.0f, 1.0f, 1.0f}, 4), 1.0f},
        {"weldedBox", Welded(Mesh::Box({1.0f, 1.0f, 1.0f}, 2)), 1.0f},
        {"twoMaterialBox", TwoMaterialBox(), 1.0f},
        {"lPrism", Mesh::Prism(LOutline(), 1.0f), 3.0f},
        {"uPrism", Mesh::Prism(uOutline, 0.5f), 2.5f},
        {"holedPrism", Mesh::Prism(square, {holeA}, 0.8f), (4.0f - 0.275f) * 0.8f},
        {"twoHolePrism", Mesh::Prism(square, {holeA, holeB}, 0.8f), (4.0f - 0.275f - 0.45f) * 0.8f},
    };
}

}  // namespace engine::test
