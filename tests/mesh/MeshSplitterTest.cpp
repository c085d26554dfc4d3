#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "TestShapes.h"
#include "platform/core/Random.h"
#include "platform/mesh/MeshSplitter.h"
#include "platform/mesh/PositionWelder.h"

using namespace engine;

namespace {

constexpr float WELD = SplitOptions{}.epsilon;

using test::RandomDirection;
using test::RandomVertex;

// A random triangle of sub-mesh 0 as its three corner positions.
void RandomTriangle(const Mesh& m, Rng& rng, Vector3 (&corner)[3]) {
    const std::vector<uint32_t>& s = m.subMeshes[0];
    const size_t t = 3 * static_cast<size_t>(rng.Range(0, static_cast<int>(s.size() / 3)));
    for (int k = 0; k < 3; ++k) corner[k] = m.positions[s[t + k]];
}

// Planes that cross the mesh in general position, and the awkward ones: through a vertex, along an
// edge, through three vertices, flush with a face, axis-aligned through a vertex (a concave block's
// inner faces). Fixed seed, so every run tests the same planes.
std::vector<Plane> TestPlanes(const Mesh& m, uint64_t seed, int perKind) {
    Rng rng(seed);
    std::vector<Plane> planes;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int i = 0; i < perKind; ++i) {
        const Vector3 inside = m.bounds.center + Vector3::Scale(m.bounds.extents, RandomDirection(rng) * 0.9f);
        planes.push_back(Plane::FromNormalAndPoint(RandomDirection(rng), inside));
        planes.push_back(Plane::FromNormalAndPoint(RandomDirection(rng), RandomVertex(m, rng)));
        Vector3 c[3];
        RandomTriangle(m, rng, c);
        planes.push_back(Plane::FromNormalAndPoint(Vector3::Cross(c[1] - c[0], RandomDirection(rng)), c[0]));
        const Vector3 a = RandomVertex(m, rng), b = RandomVertex(m, rng), d = RandomVertex(m, rng);
        const Vector3 n = Vector3::Cross(b - a, d - a);
        if (n.SqrMagnitude() > 1e-6f) planes.push_back(Plane::FromNormalAndPoint(n, a));
        const float flip = i % 2 ? 1.0f : -1.0f;
        planes.push_back(Plane::FromNormalAndPoint(Vector3::Cross(c[1] - c[0], c[2] - c[0]) * flip, c[0]));
        planes.push_back(Plane::FromNormalAndPoint(axes[i % 3] * flip, RandomVertex(m, rng)));
    }
    return planes;
}

float CapArea(const Mesh& part) {
    float area = 0.0f;
    const std::vector<uint32_t>& cap = part.subMeshes[static_cast<size_t>(part.cutFaceSubMesh)];
    for (size_t t = 0; t < cap.size(); t += 3) {
        const Vector3& a = part.positions[cap[t]];
        area += 0.5f * Vector3::Cross(part.positions[cap[t + 1]] - a, part.positions[cap[t + 2]] - a).Magnitude();
    }
    return area;
}

// The cap of a part: on the plane, normals `outward`, every triangle facing that way (none folded).
void ExpectCap(const Mesh& part, const Plane& unit, const Vector3& outward) {
    const std::vector<uint32_t>& cap = part.subMeshes[static_cast<size_t>(part.cutFaceSubMesh)];
    ASSERT_FALSE(cap.empty());
    for (size_t t = 0; t < cap.size(); t += 3) {
        const Vector3& a = part.positions[cap[t]];
        const Vector3 facing = Vector3::Cross(part.positions[cap[t + 1]] - a, part.positions[cap[t + 2]] - a);
        EXPECT_GE(Vector3::Dot(facing, outward), -1e-6f * facing.Magnitude()) << "folded cap triangle";
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = cap[t + k];
            EXPECT_LE(std::fabs(unit.GetDistanceToPoint(part.positions[v])), 2 * WELD);
            EXPECT_LT((part.normals[v] - outward).Magnitude(), 1e-5f);
        }
    }
}

// Vertices outside the cap keep attributes consistent with the faces they came from: unit normals, and
// on a prism's front and back faces uv == (x, y), which holds for interpolated cut vertices too.
void ExpectSurfaceAttributes(const Mesh& part) {
    for (size_t s = 0; s < part.subMeshes.size(); ++s) {
        if (static_cast<int32_t>(s) == part.cutFaceSubMesh) continue;
        for (uint32_t v : part.subMeshes[s]) {
            EXPECT_NEAR(part.normals[v].Magnitude(), 1.0f, 1e-5f);
            if (std::fabs(part.normals[v].z) > 0.999f) {
                EXPECT_NEAR(part.uvs[v].x, part.positions[v].x, 1e-5f);
                EXPECT_NEAR(part.uvs[v].y, part.positions[v].y, 1e-5f);
            }
        }
    }
}

// One split checked in full: both parts closed, outward, volumes adding up; caps present exactly when
// the mesh was crossed.
void CheckSplit(MeshSplitter& splitter, const test::Shape& shape, const Plane& plane, bool prism) {
    Mesh positive, negative;
    ASSERT_TRUE(splitter.Split(shape.mesh, plane, positive, negative));
    const float v = shape.volume;
    EXPECT_NEAR(positive.SignedVolume() + negative.SignedVolume(), v, 1e-5f * v);
    ASSERT_FALSE(positive.IsEmpty() && negative.IsEmpty());
    for (const Mesh* part : {&positive, &negative}) {
        if (part->IsEmpty()) {
            EXPECT_EQ(part->VertexCount(), 0u);
            continue;
        }
        EXPECT_EQ(part->CountOpenEdges(), 0u);
        EXPECT_GE(part->SignedVolume(), -1e-6f * v);
        if (prism) ExpectSurfaceAttributes(*part);
    }
    const Plane unit = Plane::FromNormalAndPoint(plane.normal, plane.normal * -plane.distance);
    const size_t cutIndex = shape.mesh.subMeshes.size();
    if (positive.IsEmpty() || negative.IsEmpty()) {
        const Mesh& whole = positive.IsEmpty() ? negative : positive;
        EXPECT_EQ(whole.TriangleCount(), shape.mesh.TriangleCount());
        EXPECT_EQ(whole.subMeshes.size(), cutIndex);
        return;
    }
    for (const Mesh* part : {&positive, &negative}) {
        EXPECT_EQ(part->cutFaceSubMesh, static_cast<int32_t>(cutIndex));
        ASSERT_EQ(part->subMeshes.size(), cutIndex + 1);
    }
    ExpectCap(positive, unit, -unit.normal);
    ExpectCap(negative, unit, unit.normal);
}

}  // namespace

TEST(MeshSplitter, PiecesAreClosedAndKeepTheVolumeForManyPlanes) {
    MeshSplitter splitter;  // one splitter for everything: reuse must not leak state between splits
    uint64_t seed = 1;
    for (const test::Shape& shape : test::Shapes()) {
        const bool prism = shape.name.find("Prism") != std::string::npos;
        for (const Plane& plane : TestPlanes(shape.mesh, seed++, 40)) {
            SCOPED_TRACE(shape.name + " plane n=(" + std::to_string(plane.normal.x) + ", " +
                         std::to_string(plane.normal.y) + ", " + std::to_string(plane.normal.z) +
                         ") d=" + std::to_string(plane.distance));
            CheckSplit(splitter, shape, plane, prism);
            if (HasFatalFailure() || ::testing::Test::HasFailure()) return;
        }
    }
}

TEST(MeshSplitter, UnusablePlanesSplitNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Plane planes[] = {{{0, 0, 0}, 0}, {{nan, 0, 1}, 0}, {{inf, 0, 0}, 0}, {{0, 1, 0}, nan}, {{0, 1, 0}, inf}};
    MeshSplitter splitter;
    const Mesh box = Mesh::Box({1, 1, 1});
    for (const Plane& plane : planes) {
        Mesh positive = box, negative = box;  // stale contents must not survive
        EXPECT_FALSE(splitter.Split(box, plane, positive, negative));
        EXPECT_EQ(positive.VertexCount() + negative.VertexCount(), 0u);
        EXPECT_TRUE(positive.IsEmpty() && negative.IsEmpty());
        const std::vector<Mesh> parts = splitter.SplitByPlanes(box, std::span(&plane, 1));
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].TriangleCount(), box.TriangleCount());
    }
}

// Missing the mesh, or touching it only (a face or edge flush with the plane), leaves the whole mesh on
// one side and nothing on the other.
TEST(MeshSplitter, PlanesThatDoNotCrossGiveTheWholeMeshAndAnEmptyPart) {
    struct Case {
        Plane plane;
        bool wholeOnPositive;
    };
    const Case cases[] = {
        {{{1, 0, 0}, 5}, true},
        {{{1, 0, 0}, -5}, false},
        {{{1, 0, 0}, 0.5f}, true},
        {{{-1, 0, 0}, 0.5f}, true},                                         // flush with the +x and -x faces
        {Plane::FromNormalAndPoint({1, 1, 0}, {0.5f, 0.5f, 0}), false},     // along an edge
        {Plane::FromNormalAndPoint({1, 1, 1}, {0.5f, 0.5f, 0.5f}), false},  // through a corner
    };
    MeshSplitter splitter;
    const Mesh box = Mesh::Box({1, 1, 1});
    for (const Case& c : cases) {
        Mesh positive, negative;
        ASSERT_TRUE(splitter.Split(box, c.plane, positive, negative));
        const Mesh& whole = c.wholeOnPositive ? positive : negative;
        const Mesh& empty = c.wholeOnPositive ? negative : positive;
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_EQ(whole.TriangleCount(), 12u);
        EXPECT_EQ(whole.subMeshes.size(), 1u);
        EXPECT_NEAR(whole.SignedVolume(), 1.0f, 1e-6f);
        EXPECT_EQ(whole.bounds.Size(), Vector3::One());
    }
}

// Planes flush with an inner face of a concave block, or with a hole's wall: that face lies in the plane
// and must stay with the solid behind it. Put on the wrong side it would leave a zero-volume flap of
// face and cap in the other piece, which only bounds and cap areas reveal.
TEST(MeshSplitter, FacesInThePlaneStayWithTheSolidBehindThem) {
    struct Case {
        std::string shape;
        Plane plane;
        float positiveVolume;
        float capArea;
        Vector2 positiveMin, positiveMax, negativeMin, negativeMax;  // xy bounds of the pieces
    };
    const Case cases[] = {
        {"lPrism", {{0, 1, 0}, -1}, 1.0f, 1.0f, {0, 1}, {1, 2}, {0, 0}, {2, 1}},  // y = 1, arm above
        {"lPrism", {{0, -1, 0}, 1}, 2.0f, 1.0f, {0, 0}, {2, 1}, {0, 1}, {1, 2}},  // y = 1, bar above
        {"lPrism", {{1, 0, 0}, -1}, 1.0f, 1.0f, {1, 0}, {2, 1}, {0, 0}, {1, 2}},  // x = 1
        {"lPrism", {{-1, 0, 0}, 1}, 2.0f, 1.0f, {0, 0}, {1, 2}, {1, 0}, {2, 1}},
        // x = 0.2 runs along the left wall of the twoHolePrism's square hole
        {"twoHolePrism", {{1, 0, 0}, -0.2f}, 0.92f, 0.88f, {0.2f, -1}, {1, 1}, {-1, -1}, {0.2f, 1}},
        {"twoHolePrism", {{-1, 0, 0}, 0.2f}, 1.7f, 0.88f, {-1, -1}, {0.2f, 1}, {0.2f, -1}, {1, 1}},
    };
    MeshSplitter splitter;
    const std::vector<test::Shape> shapes = test::Shapes();
    for (const Case& c : cases) {
        const test::Shape& shape =
            *std::find_if(shapes.begin(), shapes.end(), [&](const test::Shape& s) { return s.name == c.shape; });
        SCOPED_TRACE(c.shape + " d=" + std::to_string(c.plane.distance) + " nx=" + std::to_string(c.plane.normal.x));
        Mesh positive, negative;
        ASSERT_TRUE(splitter.Split(shape.mesh, c.plane, positive, negative));
        EXPECT_NEAR(positive.SignedVolume(), c.positiveVolume, 1e-5f);
        EXPECT_NEAR(negative.SignedVolume(), shape.volume - c.positiveVolume, 1e-5f);
        EXPECT_NEAR(CapArea(positive), c.capArea, 1e-5f);
        EXPECT_NEAR(CapArea(negative), c.capArea, 1e-5f);
        const std::pair<Vector3, Vector2> corners[] = {{positive.bounds.Min(), c.positiveMin},
                                                       {positive.bounds.Max(), c.positiveMax},
                                                       {negative.bounds.Min(), c.negativeMin},
                                                       {negative.bounds.Max(), c.negativeMax}};
        for (const auto& [actual, expected] : corners) {
            EXPECT_NEAR(actual.x, expected.x, 1e-6f);
            EXPECT_NEAR(actual.y, expected.y, 1e-6f);
        }
    }
}

TEST(MeshSplitter, NormalNeedNotBeUnitLength) {
    MeshSplitter splitter;
    const Mesh box = Mesh::Box({1, 1, 1});
    Mesh a, b, c, d;
    ASSERT_TRUE(splitter.Split(box, Plane({0, 0, 4}, 1), a, b));  // z = -0.25
    ASSERT_TRUE(splitter.Split(box, Plane({0, 0, 1}, 0.25f), c, d));
    EXPECT_NEAR(a.SignedVolume(), 0.75f, 1e-6f);
    EXPECT_NEAR(c.SignedVolume(), 0.75f, 1e-6f);
    EXPECT_EQ(a.bounds.Min().z, -0.25f);
}

// A cut through a block with a hole must leave the hole open in the cap.
TEST(MeshSplitter, CapOfABlockWithHolesHasTheHoles) {
    MeshSplitter splitter;
    for (const test::Shape& shape : test::Shapes()) {
        if (shape.name.find("olePrism") == std::string::npos) continue;
        SCOPED_TRACE(shape.name);
        Mesh front, back;
        ASSERT_TRUE(splitter.Split(shape.mesh, Plane({0, 0, 1}, 0.1f), front, back));
        const float faceArea = shape.volume / 0.8f;  // outline minus holes
        EXPECT_NEAR(CapArea(front), faceArea, 1e-5f);
        EXPECT_NEAR(CapArea(back), faceArea, 1e-5f);
        EXPECT_EQ(front.CountOpenEdges(), 0u);
    }
}

// Pieces of pieces keep one cut-face sub-mesh, whichever planes follow.
TEST(MeshSplitter, ResplittingAPieceReusesItsCutFaceSubMesh) {
    MeshSplitter splitter;
    Rng rng(7);
    for (const test::Shape& shape : test::Shapes()) {
        SCOPED_TRACE(shape.name);
        std::vector<Plane> planes;
        for (int i = 0; i < 4; ++i) {
            const Vector3 inside =
                shape.mesh.bounds.center + Vector3::Scale(shape.mesh.bounds.extents, RandomDirection(rng) * 0.5f);
            planes.push_back(Plane::FromNormalAndPoint(RandomDirection(rng), inside));
        }
        const std::vector<Mesh> parts = splitter.SplitByPlanes(shape.mesh, planes);
        EXPECT_GE(parts.size(), 4u);
        float volume = 0.0f;
        for (const Mesh& part : parts) {
            EXPECT_FALSE(part.IsEmpty());
            EXPECT_EQ(part.cutFaceSubMesh, static_cast<int32_t>(shape.mesh.subMeshes.size()));
            EXPECT_EQ(part.subMeshes.size(), shape.mesh.subMeshes.size() + 1);
            EXPECT_EQ(part.CountOpenEdges(), 0u);
            EXPECT_GT(part.SignedVolume(), 0.0f);
            volume += part.SignedVolume();
        }
        EXPECT_NEAR(volume, shape.volume, 1e-5f * shape.volume);
    }
}

TEST(MeshSplitter, TrianglesStayInTheirSubMesh) {
    MeshSplitter splitter;
    const Mesh box = test::TwoMaterialBox();
    Mesh top, bottom;
    ASSERT_TRUE(splitter.Split(box, Plane({0, 1, 0}, -0.2f), top, bottom));  // y = 0.2
    EXPECT_EQ(top.subMeshes[1].size(), box.subMeshes[1].size());             // the whole top face
    EXPECT_TRUE(bottom.subMeshes[1].empty());
    for (uint32_t v : top.subMeshes[1]) EXPECT_EQ(top.normals[v], Vector3::Up());
}

// Without the cap the pieces stay open along the cut and get no extra sub-mesh.
TEST(MeshSplitter, CapCanBeLeftOff) {
    MeshSplitter splitter;
    Mesh positive, negative;
    SplitOptions open;
    open.closeCutFace = false;
    ASSERT_TRUE(splitter.Split(Mesh::Box({1, 1, 1}), Plane({1, 2, 3}, 0.1f), positive, negative, open));
    for (const Mesh* part : {&positive, &negative}) {
        EXPECT_FALSE(part->IsEmpty());
        EXPECT_EQ(part->subMeshes.size(), 1u);
        EXPECT_EQ(part->cutFaceSubMesh, -1);
        EXPECT_GT(part->CountOpenEdges(), 0u);
    }
}

// In a mesh whose faces share vertices, an edge crossed by the plane gives one new vertex used by the
// triangles on both sides of it: no two surface vertices of a piece coincide.
TEST(MeshSplitter, CutVerticesAreSharedAlongTheEdge) {
    MeshSplitter splitter;
    const Mesh welded = test::Welded(Mesh::Box({1, 1, 1}, 3));
    for (const Plane& plane : TestPlanes(welded, 99, 10)) {
        Mesh positive, negative;
        ASSERT_TRUE(splitter.Split(welded, plane, positive, negative));
        for (const Mesh* part : {&positive, &negative}) {
            if (part->IsEmpty()) continue;
            // 1 = used by the surface, 2 = by the cap; never both, none unused.
            std::vector<int> use(part->VertexCount(), 0);
            for (uint32_t v : part->subMeshes[0]) use[v] |= 1;
            if (part->cutFaceSubMesh == 1) {
                for (uint32_t v : part->subMeshes[1]) use[v] |= 2;
            }
            PositionWelder distinct;
            distinct.Reset(1e-6f);
            size_t surface = 0;
            for (size_t v = 0; v < use.size(); ++v) {
                EXPECT_TRUE(use[v] == 1 || use[v] == 2);
                if (use[v] != 1) continue;
                ++surface;
                distinct.Add(part->positions[v]);
            }
            EXPECT_EQ(distinct.Count(), surface);
        }
    }
}
