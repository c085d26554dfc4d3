// The block shapes built into Mesh: boxes and extruded polygons.

#include <algorithm>
#include <cassert>

#include "platform/mesh/Mesh.h"
#include "platform/mesh/PolygonTriangulator.h"

namespace engine {

namespace {

// One box face: outward normal and two in-face axes with tangentU x tangentV == normal, so a grid laid
// out along them is counter-clockwise seen from outside.
struct BoxFace {
    Vector3 normal, tangentU, tangentV;
};

// For the first face, (0, 0, -1) x (0, 1, 0) = (1, 0, 0), its normal. A changed entry must keep
// this product, or that face turns inside out.
constexpr BoxFace BOX_FACES[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Grows the three arrays together, so one index is valid in all of them; MeshSplitter::Split
// asserts their equal length.
void AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// Appends a grid of (segments + 1) squared vertices, then its triangles. Each face has vertices of
// its own, since its normal differs from those of its neighbours. Submesh 0 must already exist.
void AddBoxFace(Mesh& m, const BoxFace& f, const Vector3& half, int segments) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const uint32_t row = static_cast<uint32_t>(segments) + 1;
    for (int j = 0; j <= segments; ++j) {
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / segments, v = static_cast<float>(j) / segments;
            // Grid steps as (2i - s) / s: exactly the negation of the step counted from the other end, so
            // faces meeting at an edge compute bit-identical points there and the box is exactly closed.
            const float su = static_cast<float>(2 * i - segments) / segments;
            const float sv = static_cast<float>(2 * j - segments) / segments;
            // The steps run from -1 to 1, so the grid spans the full face around the origin. With
            // 3 segments su takes -1, -1/3, 1/3 and 1.
            const Vector3 p = Vector3::Scale(f.normal, half) + Vector3::Scale(f.tangentU, half) * su +
                              Vector3::Scale(f.tangentV, half) * sv;
            AddVertex(m, p, f.normal, {u, v});
        }
    }
    std::vector<uint32_t>& tris = m.subMeshes[0];
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            const uint32_t a = base + j * row + i;
            // Both triangles share the diagonal from a to a + row + 1 and turn from tangentU
            // towards tangentV. With 1 segment row is 2, giving 0 1 3 and 0 3 2.
            tris.insert(tris.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    }
}

// Outward side walls of one loop (outline counter-clockwise, holes clockwise): a quad per edge.
void AddWalls(Mesh& m, std::span<const Vector2> points, std::span<const uint32_t> loop, float halfDepth) {
    float along = 0.0f;  // uv u: distance walked along the loop
    for (size_t i = 0; i < loop.size(); ++i) {
        // The modulo joins the last point back to the first, closing the loop.
        const Vector2 a = points[loop[i]], b = points[loop[(i + 1) % loop.size()]];
        const Vector2 d = b - a;
        const float length = d.Magnitude();
        // Repeated points give an edge with no direction; dividing by its length would put NaN
        // into the normal.
        if (length == 0.0f) continue;
        // Walking along +x with d = (2, 0) gives (0, -1, 0), which is outside for the bottom edge
        // of a counter-clockwise outline.
        const Vector3 n{d.y / length, -d.x / length, 0.0f};  // right of the walking direction: outside
        // Four new vertices per edge keep the wall flat shaded, as neighbouring walls and the caps
        // need other normals at the same positions.
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        AddVertex(m, a.ToVector3(-halfDepth), n, {along, -halfDepth});
        AddVertex(m, b.ToVector3(-halfDepth), n, {along + length, -halfDepth});
        AddVertex(m, b.ToVector3(halfDepth), n, {along + length, halfDepth});
        AddVertex(m, a.ToVector3(halfDepth), n, {along, halfDepth});
        m.subMeshes[0].insert(m.subMeshes[0].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        along += length;
    }
}

}  // namespace

Mesh Mesh::Box(const Vector3& size, int segments) {
    assert(segments >= 1);
    Mesh m;
    // One segment gives 4 vertices per face, so 24 in all, and 36 indices.
    const size_t perFace = static_cast<size_t>(segments + 1) * (segments + 1);
    m.positions.reserve(6 * perFace);
    m.normals.reserve(6 * perFace);
    m.uvs.reserve(6 * perFace);
    m.subMeshes.resize(1);
    m.subMeshes[0].reserve(36 * static_cast<size_t>(segments) * segments);
    for (const BoxFace& f : BOX_FACES) AddBoxFace(m, f, size * 0.5f, segments);
    m.RecalculateBounds();
    return m;
}

Mesh Mesh::Prism(const std::vector<Vector2>& outline, float depth) { return Prism(outline, {}, depth); }

// Builds both caps from a single triangulation and then a wall along each loop, centred on z = 0.
// Loops may come in either direction, as addLoop turns them.
Mesh Mesh::Prism(const std::vector<Vector2>& outline, const std::vector<std::vector<Vector2>>& holes, float depth) {
    assert(outline.size() >= 3 && depth > 0.0f);
    std::vector<Vector2> points(outline);
    std::vector<uint32_t> loopIndices;
    std::vector<uint32_t> loopStarts{0};
    // Expects the loop's points to be the last ones in points, because base is counted back from
    // the end: after an outline of 4, a hole of 3 gets base 7 - 3 = 4 and indices 4, 5, 6.
    auto addLoop = [&](const std::vector<Vector2>& loop, bool counterClockwise) {
        const uint32_t first = static_cast<uint32_t>(loopIndices.size());
        const uint32_t base = static_cast<uint32_t>(points.size()) - static_cast<uint32_t>(loop.size());
        for (uint32_t i = 0; i < loop.size(); ++i) loopIndices.push_back(base + i);
        const std::span<uint32_t> indices(loopIndices.data() + first, loopIndices.size() - first);
        // Only the indices are reversed, never the points, so a clockwise outline 0 1 2 3 becomes
        // 3 2 1 0. AddWalls takes its outward direction from this order.
        if ((SignedArea(points, indices) > 0.0) != counterClockwise) std::reverse(indices.begin(), indices.end());
        // Holds one entry more than there are loops, such as 0, 4, 7, so neighbouring entries
        // bound a loop.
        loopStarts.push_back(static_cast<uint32_t>(loopIndices.size()));
    };
    addLoop(outline, true);
    for (const std::vector<Vector2>& hole : holes) {
        points.insert(points.end(), hole.begin(), hole.end());
        addLoop(hole, false);
    }

    std::vector<uint32_t> faceTriangles;
    PolygonTriangulator().Triangulate(points, loopIndices, loopStarts, faceTriangles);

    Mesh m;
    m.subMeshes.resize(1);
    const float h = depth * 0.5f;
    const uint32_t count = static_cast<uint32_t>(points.size());
    // The caps must be added before the walls: front vertices take 0 to count - 1 and back ones
    // follow in the same order, so triangulation indices work directly as vertex indices.
    for (const Vector2& p : points) AddVertex(m, p.ToVector3(h), Vector3::Forward(), p);
    for (const Vector2& p : points) AddVertex(m, p.ToVector3(-h), Vector3::Back(), p);
    std::vector<uint32_t>& tris = m.subMeshes[0];
    for (size_t t = 0; t < faceTriangles.size(); t += 3) {
        const uint32_t a = faceTriangles[t], b = faceTriangles[t + 1], c = faceTriangles[t + 2];
        // The back cap swaps two corners to face the other way: with count 7, triangle 0 1 2 also
        // yields 7 9 8.
        tris.insert(tris.end(), {a, b, c, count + a, count + c, count + b});
    }
    for (size_t k = 0; k + 1 < loopStarts.size(); ++k) {
        AddWalls(m, points,
                 std::span<const uint32_t>(loopIndices).subspan(loopStarts[k], loopStarts[k + 1] - loopStarts[k]), h);
    }
    m.RecalculateBounds();
    return m;
}

}  // namespace engine
