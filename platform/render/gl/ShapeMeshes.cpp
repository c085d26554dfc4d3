/*
 * Generates the sphere and cylinder as indexed triangles and hands out one shared mesh for each
 * part shape. The builders lay down vertices in a regular grid and then derive the triangle
 * indices from that grid, so the vertex order and the index arithmetic must change together. Front
 * faces run counter-clockwise seen from outside. ShapeMesh() keeps its results for the life of the
 * program.
 */
#include "platform/render/gl/ShapeMeshes.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace engine::gl {

namespace {
constexpr int SPHERE_SEGMENTS = 20;
constexpr int SPHERE_RINGS = 12;
constexpr int CYLINDER_SEGMENTS = 16;

// The three arrays grow in step, so the returned index is valid for position, normal and uv alike.
uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTriangle(std::vector<uint32_t>& out, uint32_t a, uint32_t b, uint32_t c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}
}  // namespace

// Both counts are divisors and must be at least 1. With 20 segments and 12 rings this gives 21 *
// 13 = 273 vertices and 480 triangles.
Mesh UnitSphere(int segments, int rings) {
    Mesh m;
    m.subMeshes.resize(1);
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = v * Mathf::PI;  // from the south pole up
        // Runs to segments inclusive: the last column repeats the first position with u = 1
        // instead of 0, so a texture closes without running backwards over the last strip.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = u * 2.0f * Mathf::PI;
            const Vector3 n{std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta)};
            AddVertex(m, n * 0.5f, n, {u, v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a and b lie on the lower ring, c and d directly above them. At the poles one ring
            // shrinks to a point, so one triangle of each pair has practically no area there.
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            AddTriangle(m.subMeshes[0], a, b, d);  // counter-clockwise seen from outside
            AddTriangle(m.subMeshes[0], a, d, c);
        }
    }
    m.RecalculateBounds();
    return m;
}

// The caps get vertices of their own because their normals point along y while the side's point
// outwards; sharing them would shade the rim as if it were rounded.
Mesh UnitCylinder(int segments) {
    Mesh m;
    m.subMeshes.resize(1);
    auto& tris = m.subMeshes[0];
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float theta = u * 2.0f * Mathf::PI;
        const Vector3 n{std::sin(theta), 0.0f, std::cos(theta)};
        AddVertex(m, {n.x * 0.5f, -0.5f, n.z * 0.5f}, n, {u, 0.0f});
        AddVertex(m, {n.x * 0.5f, 0.5f, n.z * 0.5f}, n, {u, 1.0f});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        // Bottom and top vertices alternate, so even indices are at the bottom: s = 1 gives a = 2,
        // b = 3, c = 4, d = 5.
        const uint32_t a = 2 * s, b = a + 1, c = a + 2, d = a + 3;
        AddTriangle(tris, a, c, d);
        AddTriangle(tris, a, d, b);
    }
    for (const float y : {-0.5f, 0.5f}) {
        const Vector3 n{0.0f, y > 0 ? 1.0f : -1.0f, 0.0f};
        const uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (int s = 0; s <= segments; ++s) {
            const float theta = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::PI;
            AddVertex(m, {std::sin(theta) * 0.5f, y, std::cos(theta) * 0.5f}, n,
                      {0.5f + std::sin(theta) * 0.5f, 0.5f + std::cos(theta) * 0.5f});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // The rim runs the same way round on both caps, so the bottom one swaps two indices to
            // face down.
            if (y > 0)
                AddTriangle(tris, centre, first + s, first + s + 1);
            else
                AddTriangle(tris, centre, first + s + 1, first + s);
        }
    }
    m.RecalculateBounds();
    return m;
}

// The first call builds all three meshes, whatever shape it asks for. The references stay valid
// because they refer to static objects.
const std::shared_ptr<const Mesh>& ShapeMesh(PartShape shape) {
    static const std::shared_ptr<const Mesh> box = std::make_shared<const Mesh>(Mesh::Box({1.0f, 1.0f, 1.0f}));
    static const std::shared_ptr<const Mesh> sphere =
        std::make_shared<const Mesh>(UnitSphere(SPHERE_SEGMENTS, SPHERE_RINGS));
    static const std::shared_ptr<const Mesh> cylinder = std::make_shared<const Mesh>(UnitCylinder(CYLINDER_SEGMENTS));
    switch (shape) {
        case PartShape::Box: return box;
        case PartShape::Sphere: return sphere;
        case PartShape::Cylinder: return cylinder;
    }
    // Reached for a value outside the enum; the box keeps the result from being null.
    return box;
}

}  // namespace engine::gl
