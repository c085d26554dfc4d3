#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/mesh/PolygonTriangulator.h"

using namespace engine;

namespace {

struct PolygonCase {
    std::string name;
    std::vector<std::vector<Vector2>> loops;  // outlines counter-clockwise, holes clockwise
    double area;                              // area to be covered
};

std::vector<PolygonCase> Cases() {
    return {
        {"triangle", {{{0, 0}, {1, 0}, {0, 1}}}, 0.5},
        {"squareWithStraightRuns",
         {{{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.25f}, {1, 0.5f}, {1, 0.75f}, {1, 1}, {0, 1}, {0, 0.5f}}},
         1.0},
        {"comb",  // three deep teeth: not star-shaped, needs ear clipping
         {{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
         15.0 - 4.0},
        {"spiral", {{{0, 0}, {4, 0}, {4, 4}, {1, 4}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 1}, {0, 1}}}, 10.0},
        {"squareWithTwoHoles",
         {{{0, 0}, {4, 0}, {4, 2}, {0, 2}},
          {{1, 0.5f}, {1, 1.5f}, {1.5f, 1.5f}, {1.5f, 0.5f}},
          {{2.5f, 0.5f}, {2.5f, 1.5f}, {3, 1.5f}, {3, 0.5f}}},
         8.0 - 0.5 - 0.5},
        {"notchHidesTheBridge",  // the outline vertex the hole's ray finds first is behind a notch
         {{{0, 0}, {6, 0}, {6, 4}, {4.5f, 4}, {4, 2}, {3.5f, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 1.5f}}},
         24.0 - 1.0 - 0.5},
        {"islandInAHole",
         {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{1, 1}, {1, 5}, {5, 5}, {5, 1}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}},
         36.0 - 16.0 + 4.0},
        {"holeTouchingItsOutline",  // one loop through the touching point twice, as cut faces chain it
         {{{0, 0}, {2, 0}, {2, 1}, {0.5f, 0.5f}, {0.5f, 1.5f}, {2, 1}, {2, 2}, {0, 2}}},
         4.0 - 0.75},
        {"twoOutlinesSideBySide", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{2, 0}, {3, 0}, {3, 1}, {2, 1}}}, 2.0},
    };
}

// `uses` holds -1 for each directed loop edge; the triangles' edges are added to it. Afterwards every
// loop edge must be used by exactly one triangle and every inner edge once in each direction: no crack,
// no overlap, no loop point skipped.
void ExpectEdgesTiled(std::map<std::pair<uint32_t, uint32_t>, int> uses, const std::vector<uint32_t>& triangles) {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (int k = 0; k < 3; ++k) ++uses[{triangles[t + k], triangles[t + (k + 1) % 3]}];
    }
    for (const auto& [edge, count] : uses) {
        const auto opposite = uses.find({edge.second, edge.first});
        const bool boundary = count == 0 && (opposite == uses.end() || opposite->second == 0);
        const bool inner = count == 1 && opposite != uses.end() && opposite->second == 1;
        EXPECT_TRUE(boundary || inner) << "edge " << edge.first << " -> " << edge.second << " used " << count;
    }
}

}  // namespace

// The triangles must tile the region: all counter-clockwise, total area right, and their directed edges,
// once opposite pairs cancel, must be exactly the loop edges (no crack, no overlap, no point skipped).
TEST(PolygonTriangulator, TrianglesTileTheRegionBetweenTheLoops) {
    PolygonTriangulator triangulator;
    for (const PolygonCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Vector2> points;
        std::vector<uint32_t> indices;
        std::vector<uint32_t> starts{0};
        // Per directed edge: uses by triangles minus uses by loops. Must end up 0 for loop edges, and
        // balanced by the opposite edge for inner ones.
        std::map<std::pair<uint32_t, uint32_t>, int> uses;
        for (const std::vector<Vector2>& loop : c.loops) {
            const uint32_t base = static_cast<uint32_t>(points.size());
            const uint32_t n = static_cast<uint32_t>(loop.size());
            for (uint32_t i = 0; i < n; ++i) {
                points.push_back(loop[i]);
                indices.push_back(base + i);
                uses[{base + i, base + (i + 1) % n}] -= 1;
            }
            starts.push_back(static_cast<uint32_t>(indices.size()));
        }
        std::vector<uint32_t> triangles;
        triangulator.Triangulate(points, indices, starts, triangles);
        ASSERT_EQ(triangles.size() % 3, 0u);
        double area = 0.0;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const uint32_t tri[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
            const double a = SignedArea(points, tri);
            EXPECT_GT(a, 0.0) << "triangle " << t / 3;
            area += a;
        }
        EXPECT_NEAR(area, c.area, 1e-6);
        ExpectEdgesTiled(uses, triangles);
    }
}

TEST(PolygonTriangulator, ReusedTriangulatorStartsAfresh) {
    PolygonTriangulator triangulator;
    std::vector<Vector2> points{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<uint32_t> indices{0, 1, 2, 3};
    const std::vector<uint32_t> starts{0, 4};
    std::vector<uint32_t> first, second;
    triangulator.Triangulate(points, indices, starts, first);
    triangulator.Triangulate(points, indices, starts, second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 6u);
    // A clockwise loop alone is a hole with no outline: nothing to cover.
    const std::vector<uint32_t> clockwise{3, 2, 1, 0};
    triangulator.Triangulate(points, clockwise, starts, second);
    EXPECT_TRUE(second.empty());
}

// A cut face must close every loop its walls leave, even loops that rounding made flat or turned round:
// asked to, the triangulator covers each such loop's edges, in the loop's own direction.
TEST(PolygonTriangulator, CoversFlatAndOrphanLoopsWhenAsked) {
    struct Case {
        std::string name;
        std::vector<Vector2> loop;
    };
    const Case cases[] = {
        {"clockwise triangle alone", {{0, 0}, {0, 1}, {1, 0}}},
        {"clockwise square alone", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"all points on one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    };
    PolygonTriangulator triangulator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector2> points = c.loop;
        std::vector<uint32_t> indices;
        std::map<std::pair<uint32_t, uint32_t>, int> uses;  // per directed edge: triangle uses minus loop uses
        const uint32_t n = static_cast<uint32_t>(points.size());
        for (uint32_t i = 0; i < n; ++i) {
            indices.push_back(i);
            uses[{i, (i + 1) % n}] -= 1;
        }
        const std::vector<uint32_t> starts{0, n};
        std::vector<uint32_t> triangles;
        triangulator.Triangulate(points, indices, starts, triangles, PolygonTriangulator::Orphans::Cover);
        EXPECT_EQ(triangles.size(), 3u * (n - 2));
        ExpectEdgesTiled(uses, triangles);
    }
}
