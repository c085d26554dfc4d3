#pragma once
// Closed, outward-wound test meshes for the split benchmarks (ours and the peer comparison), with the
// planes they are cut by.

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Mathf.h"
#include "platform/mesh/Mesh.h"

namespace engine::bench {

// Closed UV sphere of unit radius, vertices shared (smooth normals): `columns` around, `rows` from
// pole to pole, 2 * columns * (rows - 1) triangles.
inline Mesh Sphere(int columns, int rows) {
    Mesh m;
    m.subMeshes.resize(1);
    auto add = [&m](const Vector3& p, const Vector2& uv) {
        m.positions.push_back(p);
        m.normals.push_back(p);
        m.uvs.push_back(uv);
    };
    add({0, 1, 0}, {0.5f, 1});
    for (int r = 1; r < rows; ++r) {
        const float polar = Mathf::PI * r / rows;
        for (int c = 0; c < columns; ++c) {
            const float azimuth = 2 * Mathf::PI * c / columns;
            add({std::sin(polar) * std::cos(azimuth), std::cos(polar), -std::sin(polar) * std::sin(azimuth)},
                {static_cast<float>(c) / columns, 1 - static_cast<float>(r) / rows});
        }
    }
    add({0, -1, 0}, {0.5f, 0});
    const uint32_t cols = static_cast<uint32_t>(columns);
    const uint32_t south = static_cast<uint32_t>(m.positions.size()) - 1;
    auto ring = [cols](int r, uint32_t c) { return 1 + static_cast<uint32_t>(r - 1) * cols + c % cols; };
    // Triangles row by row, as mesh tools lay them out, so that neighbours sit close in memory.
    std::vector<uint32_t>& t = m.subMeshes[0];
    for (uint32_t c = 0; c < cols; ++c) t.insert(t.end(), {0, ring(1, c), ring(1, c + 1)});
    for (int r = 1; r + 1 < rows; ++r) {
        for (uint32_t c = 0; c < cols; ++c) {
            t.insert(t.end(),
                     {ring(r, c), ring(r + 1, c), ring(r + 1, c + 1), ring(r, c), ring(r + 1, c + 1), ring(r, c + 1)});
        }
    }
    for (uint32_t c = 0; c < cols; ++c) t.insert(t.end(), {ring(rows - 1, c), south, ring(rows - 1, c + 1)});
    m.RecalculateBounds();
    return m;
}

// Closed torus around the z axis: ring radius 1, tube radius 0.35, `around` segments along the ring and
// `tube` around the tube, vertices shared, 2 * around * tube triangles.
inline Mesh Torus(int around, int tube) {
    constexpr float RING = 1.0f, TUBE = 0.35f;
    Mesh m;
    m.subMeshes.resize(1);
    for (int i = 0; i < around; ++i) {
        const float u = 2 * Mathf::PI * i / around;
        for (int j = 0; j < tube; ++j) {
            const float v = 2 * Mathf::PI * j / tube;
            const Vector3 normal{std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)};
            m.positions.push_back(Vector3{RING * std::cos(u), RING * std::sin(u), 0} + normal * TUBE);
            m.normals.push_back(normal);
            m.uvs.push_back({static_cast<float>(i) / around, static_cast<float>(j) / tube});
        }
    }
    const uint32_t a = static_cast<uint32_t>(around), b = static_cast<uint32_t>(tube);
    auto at = [a, b](uint32_t i, uint32_t j) { return (i % a) * b + j % b; };
    std::vector<uint32_t>& t = m.subMeshes[0];
    for (uint32_t i = 0; i < a; ++i) {
        for (uint32_t j = 0; j < b; ++j) {
            t.insert(t.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    m.RecalculateBounds();
    return m;
}

// Tilted, slightly off centre so that it passes through no vertex: a disc on the sphere.
inline Plane SphereCut() { return Plane::FromNormalAndPoint({1, 2, 3}, {0.013f, -0.021f, 0.007f}); }
// Tilted 13 degrees from the torus's own plane: the cut face is a ring, a cap with a hole.
inline Plane TorusCut() { return Plane::FromNormalAndPoint({0.1f, 0.2f, 1}, {0.013f, -0.021f, 0.007f}); }

}  // namespace engine::bench
