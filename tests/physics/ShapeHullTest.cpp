// Hull corners of high-poly meshes: the thinning before the hull keeps every corner and nothing else, and
// a convex block's corners cut by a plane give exactly the hull of the splitter's piece.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshSplitter.h"
#include "platform/physics/ShapeHull.h"

using namespace engine;

namespace {

constexpr float PI = 3.14159265358979f;

// A regular polygon of `n` corners on a circle of radius `r`, counter-clockwise.
std::vector<Vector2> Circle(int n, float r) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

Bounds BoundsOf(const std::vector<Vector3>& points) {
    Bounds b(points[0], Vector3::Zero());
    for (const Vector3& p : points) b.Encapsulate(p);
    return b;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

}  // namespace

TEST(HullCorners, ThinningKeepsEveryCornerOfAHighPolyMeshAndNothingElse) {
    struct Case {
        const char* name;
        Mesh mesh;
        size_t corners;  // of the true hull
        float volume;    // exact
    };
    const float hexagonArea = 6 * 0.5f * std::sin(2 * PI / 6);  // unit circumradius
    const float polygonArea = 200 * 0.5f * 0.75f * 0.75f * std::sin(2 * PI / 200);
    const Case cases[] = {
        // 6 x 41^2 grid points on the faces, of which only the box's eight are corners.
        {"box of 40 segments", Mesh::Box({2, 1, 3}, 40), 8, 6.0f},
        {"box of 7 segments, offset",
         [] {
             Mesh m = Mesh::Box({0.5f, 4, 1}, 7);
             for (Vector3& p : m.positions) p += Vector3{10, -3, 2};
             m.RecalculateBounds();
             return m;
         }(),
         8, 2.0f},
        // Every rim point is a corner: thinning must not drop any.
        {"200-gon prism", Mesh::Prism(Circle(200, 0.75f), 0.5f), 400, polygonArea * 0.5f},
        // Below the thinning's threshold: the hull as computed straight away.
        {"hexagonal prism", Mesh::Prism(Circle(6, 1.0f), 2.0f), 12, hexagonArea * 2.0f},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> corners;
        const float volume = ComputeHullCorners(c.mesh.positions, corners);
        EXPECT_EQ(corners.size(), c.corners) << c.name;
        EXPECT_NEAR(volume, c.volume, 1e-5f * c.volume) << c.name;
        ExpectNear(BoundsOf(corners).Min(), c.mesh.bounds.Min(), 1e-6f, c.name);
        ExpectNear(BoundsOf(corners).Max(), c.mesh.bounds.Max(), 1e-6f, c.name);
    }
}

TEST(HullCorners, ABoxsCornersCutByAPlaneAreTheHullOfTheSplittersPiece) {
    const Mesh box = Mesh::Box({2, 1, 3}, 40);
    std::vector<Vector3> corners;
    ASSERT_GT(ComputeHullCorners(box.positions, corners), 0.0f);
    const Plane planes[] = {
        Plane({1, 0, 0}, -0.3f),                                    // across one axis
        Plane(Vector3{1, 1, 0}.Normalized(), 0.2f),                 // through two faces' diagonals
        Plane(Vector3{0.3f, -0.8f, 0.52f}.Normalized(), -0.05f),    // generic: a six-sided cut
        Plane(Vector3{0.3f, -0.8f, 0.52f}.Normalized() * 4, 0.4f),  // not unit length
        Plane({0, 1, 0}, -0.45f),                                   // a thin slab off the top
    };
    MeshSplitter splitter;
    for (size_t i = 0; i < std::size(planes); ++i) {
        Mesh positive, negative;
        ASSERT_TRUE(splitter.Split(box, planes[i], positive, negative));
        for (const bool side : {true, false}) {
            const Mesh& piece = side ? positive : negative;
            const std::string what = "plane " + std::to_string(i) + (side ? " positive" : " negative");
            std::vector<Vector3> cut;
            const float volume = ClipHullCorners(corners, planes[i], side, cut);
            EXPECT_NEAR(volume, piece.SignedVolume(), 1e-5f * 6.0f) << what;
            EXPECT_LE(cut.size(), 14u) << what;  // eight corners and a six-sided cap at most
            ExpectNear(BoundsOf(cut).Min(), piece.bounds.Min(), 1e-5f, what);
            ExpectNear(BoundsOf(cut).Max(), piece.bounds.Max(), 1e-5f, what);
        }
    }
}
