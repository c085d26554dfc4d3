// Cuts and re-cuts of every block shape by seeded random and awkward planes: every piece of every cut
// must be exactly closed (no merging tolerance), wound outward, and the pieces' volumes must add up.
// Bounded: a few thousand small splits, seconds under the sanitizers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "TestShapes.h"
#include "platform/core/Random.h"
#include "platform/mesh/MeshSplitter.h"

using namespace engine;

namespace {

constexpr float EPSILON = SplitOptions{}.epsilon;
constexpr size_t FOLDED_LEFT = 6;  // see RandomCutsAndReCutsStayClosed

// Five-pointed star, concave at every inner corner: outer radius 1, inner 0.4.
std::vector<Vector2> StarOutline() {
    std::vector<Vector2> outline;
    for (int i = 0; i < 10; ++i) {
        const float angle = 3.14159265f * (0.5f + 0.2f * static_cast<float>(i));
        const float radius = i % 2 ? 0.4f : 1.0f;
        outline.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return outline;
}

double StarArea() {
    const std::vector<Vector2> star = StarOutline();
    std::vector<uint32_t> loop(star.size());
    for (uint32_t i = 0; i < loop.size(); ++i) loop[i] = i;
    return SignedArea(star, loop);
}

Mesh Moved(Mesh m, const Vector3& by) {
    for (Vector3& p : m.positions) p += by;
    m.RecalculateBounds();
    return m;
}

// The mesh tests' shapes, the levels' block sizes, and blocks far from the origin.
std::vector<test::Shape> StressShapes() {
    std::vector<test::Shape> shapes = test::Shapes();
    const Vector3 blocks[] = {{15.2f, 1, 3}, {0.08f, 2.4f, 0.08f}, {6.5f, 1, 3}, {0.5f, 0.35f, 0.04f}, {2.2f, 1, 3}};
    for (const Vector3& size : blocks) {
        shapes.push_back({"block" + std::to_string(size.x), Mesh::Box(size), size.x * size.y * size.z});
    }
    shapes.push_back({"gridBox3", Mesh::Box({1, 1, 1}, 3), 1.0f});
    shapes.push_back({"starPrism", Mesh::Prism(StarOutline(), 0.6f), static_cast<float>(StarArea() * 0.6)});
    shapes.push_back({"farBox", Moved(Mesh::Box({1, 2, 3}), {1e4f, -1e4f, 5e3f}), 6.0f});
    shapes.push_back({"longBox", Mesh::Box({2e4f, 1, 1}), 2e4f});
    return shapes;
}

using test::RandomDirection;
using test::RandomVertex;

// One plane of a random kind for `m`: in general position, through a vertex, along an edge, through three
// vertices, flush with a face, axis-aligned through a vertex, parallel to a face 1e-5 .. 2e-5 inside, or
// next to the plane of the previous cut (shifted 1e-5 .. 1e-4 or tilted by a hair).
Plane RandomPlane(const Mesh& m, const Plane& previous, Rng& rng) {
    // Through p with normal n, or a random normal where n is too short to normalise (a sliver's edge).
    const auto through = [&rng](const Vector3& n, const Vector3& p) {
        return Plane::FromNormalAndPoint(n.Normalized() == Vector3::Zero() ? RandomDirection(rng) : n, p);
    };
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    const std::vector<uint32_t>& s = m.subMeshes[0];
    const size_t t = 3 * static_cast<size_t>(rng.Range(0, static_cast<int>(s.size() / 3)));
    const Vector3 c0 = m.positions[s[t]], c1 = m.positions[s[t + 1]], c2 = m.positions[s[t + 2]];
    const Vector3 faceNormal = through(Vector3::Cross(c1 - c0, c2 - c0), c0).normal;
    switch (rng.Range(0, 9)) {
        case 0: {
            const Vector3 inside = m.bounds.center + Vector3::Scale(m.bounds.extents, RandomDirection(rng) * 0.9f);
            return Plane::FromNormalAndPoint(RandomDirection(rng), inside);
        }
        case 1: return Plane::FromNormalAndPoint(RandomDirection(rng), RandomVertex(m, rng));
        case 2: return through(Vector3::Cross(c1 - c0, RandomDirection(rng)), c0);
        case 3: {
            const Vector3 a = RandomVertex(m, rng), b = RandomVertex(m, rng), d = RandomVertex(m, rng);
            const Vector3 n = Vector3::Cross(b - a, d - a);
            return through(n, a);
        }
        case 4: return Plane::FromNormalAndPoint(faceNormal * (rng.Range(0, 2) ? 1.0f : -1.0f), c0);
        case 5: return Plane::FromNormalAndPoint(axes[rng.Range(0, 3)], RandomVertex(m, rng));
        case 6: {
            const float inset = EPSILON * (1.0f + rng.Value());
            return Plane(faceNormal, -Vector3::Dot(faceNormal, c0) + inset);
        }
        case 7:
            return Plane(previous.normal,
                         previous.distance + (rng.Range(0, 2) ? 1 : -1) * 1e-5f * (1 + 9 * rng.Value()));
        default: return Plane((previous.normal + RandomDirection(rng) * 1e-4f).Normalized(), previous.distance);
    }
}

// The farthest a part's vertices reach on its own side of the plane (in double, as the splitter measures).
double Reach(const Mesh& part, const Plane& plane, double side) {
    const double nx = plane.normal.x, ny = plane.normal.y, nz = plane.normal.z;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    double reach = 0.0;
    for (const Vector3& p : part.positions) {
        reach = std::max(reach, side * (nx * p.x + ny * p.y + nz * p.z + plane.distance) / length);
    }
    return reach;
}

float LargestCoordinate(const Mesh& m) {
    float largest = 0.0f;
    for (const Vector3& p : m.positions) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    return largest;
}

double SurfaceArea(const Mesh& m) {
    double area = 0.0;
    for (const std::vector<uint32_t>& s : m.subMeshes) {
        for (size_t t = 0; t < s.size(); t += 3) {
            const Vector3& a = m.positions[s[t]];
            area += 0.5 * Vector3::Cross(m.positions[s[t + 1]] - a, m.positions[s[t + 2]] - a).Magnitude();
        }
    }
    return area;
}

// Directed edges (vertices taken by their exact positions) that break 2-manifoldness: an edge used
// more than once in one direction, or not met by exactly one use the other way. CountOpenEdges counts
// the uses each way against each other, so two folded triangles on an edge cancel there.
size_t CountNonManifoldEdges(const Mesh& m) {
    using Point = std::tuple<float, float, float>;
    std::map<std::pair<Point, Point>, int> uses;
    const auto key = [](const Vector3& p) { return Point{p.x + 0.0f, p.y + 0.0f, p.z + 0.0f}; };  // -0 is +0
    for (const std::vector<uint32_t>& s : m.subMeshes) {
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                const Point a = key(m.positions[s[t + k]]), b = key(m.positions[s[t + (k + 1) % 3]]);
                if (a != b) ++uses[{a, b}];
            }
        }
    }
    size_t bad = 0;
    for (const auto& [edge, count] : uses) {
        const auto back = uses.find({edge.second, edge.first});
        if (count != 1 || back == uses.end() || back->second != 1) ++bad;
    }
    return bad;
}

struct Checker {
    MeshSplitter splitter;
    size_t splits = 0;  // splits that cut something
    size_t parts = 0;   // parts of those splits
    size_t folded = 0;  // of them, parts that are closed but not 2-manifold (see CountNonManifoldEdges)

    // Splits `input` by `plane` and checks the parts: a crossed mesh gives two exactly closed, outward
    // parts whose volumes add up to the input's, each reaching beyond the tolerance on its side; an
    // uncrossed one gives one part, a copy. Returns the non-empty parts.
    std::vector<Mesh> Split(const Mesh& input, const Plane& plane) {
        Mesh positive, negative;
        EXPECT_TRUE(splitter.Split(input, plane, positive, negative));
        if (positive.IsEmpty() || negative.IsEmpty()) {
            Mesh& whole = positive.IsEmpty() ? negative : positive;
            EXPECT_EQ(whole.TriangleCount(), input.TriangleCount());
            return {std::move(whole)};
        }
        ++splits;
        parts += 2;
        const double volume = input.SignedVolume();
        const double sum = static_cast<double>(positive.SignedVolume()) + negative.SignedVolume();
        // Each cut point is rounded to float, which moves it by up to half a float spacing at the mesh's
        // largest coordinate; the volume moves by at most that much times the area of the faces around.
        const double rounding = FLT_EPSILON * LargestCoordinate(input) * SurfaceArea(input);
        EXPECT_NEAR(sum, volume, 1e-6 * volume + rounding);
        for (const auto& [part, side] : {std::pair{&positive, 1.0}, std::pair{&negative, -1.0}}) {
            EXPECT_EQ(part->CountOpenEdges(), 0u) << (side > 0 ? "positive" : "negative");
            if (CountNonManifoldEdges(*part) != 0) ++folded;
            EXPECT_GT(part->SignedVolume(), 0.0f) << (side > 0 ? "positive" : "negative");
            EXPECT_GT(Reach(*part, plane, side), EPSILON * (1 - 1e-3)) << "a sliver was cut off";
            for (const Vector3& p : part->positions) EXPECT_TRUE(p.IsFinite());
        }
        return {std::move(positive), std::move(negative)};
    }

    // Cuts every piece by each plane in turn (as cutting a block, then its pieces, does).
    std::vector<Mesh> CutAll(const Mesh& mesh, const std::vector<Plane>& planes) {
        std::vector<Mesh> pieces{mesh};
        for (size_t k = 0; k < planes.size(); ++k) {
            SCOPED_TRACE("cut " + std::to_string(k + 1));
            std::vector<Mesh> next;
            for (const Mesh& piece : pieces) {
                for (Mesh& part : Split(piece, planes[k])) next.push_back(std::move(part));
            }
            pieces.swap(next);
        }
        return pieces;
    }
};

test::Shape ShapeNamed(const std::string& name) {
    for (test::Shape& s : StressShapes()) {
        if (s.name == name) return s;
    }
    ADD_FAILURE() << "no shape " << name;
    return {};
}

std::string Describe(const Plane& p) {
    return "n=(" + std::to_string(p.normal.x) + ", " + std::to_string(p.normal.y) + ", " + std::to_string(p.normal.z) +
           ") d=" + std::to_string(p.distance);
}

}  // namespace

// The cases that once left open or inside-out pieces, each a sequence of cuts applied to every piece.
TEST(MeshSplitterStress, KnownHardCutSequences) {
    struct Case {
        std::string name, shape;
        std::vector<Plane> planes;
    };
    const Vector3 oblique = Vector3(1, 0.3f, 0.2f).Normalized();
    const std::vector<Vector2> l = test::LOutline();
    const Case cases[] = {
        {"floor re-cut 1e-4 from an earlier cut", "block15.200000", {{{1, 0, 0}, -1.3f}, {{1, 0, 0}, -1.3001f}}},
        {"floor re-cut 1e-4 from an oblique cut",
         "block15.200000",
         {Plane::FromNormalAndPoint({1, 0.2f, 0}, {2, 0, 0}),
          Plane::FromNormalAndPoint({1, 0.2f, 0}, {2.0001f, 0, 0})}},
        {"pole cut at x = 0 obliquely, then at x = 0.03975",
         "block0.080000",
         {Plane::FromNormalAndPoint(oblique, {0, 0, 0}), {{1, 0, 0}, -0.03975f}}},
        {"L prism cut through three vertices, then y = 1",
         "lPrism",
         {Plane::FromNormalAndPoint(Vector3::Cross(Vector3(l[2].x - l[0].x, l[2].y - l[0].y, 0),
                                                   Vector3(l[4].x - l[0].x, l[4].y - l[0].y, 0.5f)),
                                    {l[0].x, l[0].y, 0}),
          {{0, 1, 0}, -1}}},
        {"cut 1e-5 from a face", "box", {{{1, 0, 0}, -0.5f + 1e-5f}}},
        {"cut 1.2e-5 from a face", "box", {{{1, 0, 0}, -0.5f + 1.2e-5f}}},
        {"cut 1.5e-5 from a face", "box", {{{1, 0, 0}, -0.5f + 1.5e-5f}}},
        {"cut 2e-5 from a face", "box", {{{1, 0, 0}, -0.5f + 2e-5f}}},
        {"cut 1.5e-5 from a face, tilted",
         "box",
         {Plane::FromNormalAndPoint({1, 1e-5f, 2e-5f}, {0.5f - 1.5e-5f, 0, 0})}},
        {"star prism cut four times",
         "starPrism",
         {Plane::FromNormalAndPoint({1, 0.1f, 0.05f}, {0.1f, 0, 0}),
          Plane::FromNormalAndPoint({0.2f, 1, 0}, {0, 0.2f, 0}), Plane::FromNormalAndPoint({1, -1, 0.3f}, {0, 0, 0}),
          Plane::FromNormalAndPoint({1, 1, 0}, {0.3f, 0.3f, 0})}},
        {"4x4-segment box cut twice",
         "gridBox",
         {Plane::FromNormalAndPoint({1, 2, 3}, {0.01f, 0, 0}), Plane::FromNormalAndPoint({-2, 1, 0.5f}, {0, 0.1f, 0})}},
        {"3x3-segment box cut along its grid lines",
         "gridBox3",
         {{{1, 0, 0}, -1.0f / 6},
          {{0, 1, 0}, 1.0f / 6},
          Plane::FromNormalAndPoint({1, 1, 0}, {1.0f / 6, 1.0f / 6, 0})}},
        {"box far from the origin cut through its middle and 1e-5 from a face",
         "farBox",
         {Plane::FromNormalAndPoint({1, 0.5f, 0.25f}, {1e4f, -1e4f, 5e3f}), {{0, 1, 0}, 1e4f - 1.0f + 1e-5f}}},
        {"long box cut at x = 9999.5 and x = 9999.50001",
         "longBox",
         {{{1, 0, 0}, -9999.5f}, {{1, 0, 0}, -9999.50001f}}},
        {"through a corner and along an edge",
         "box",
         {Plane::FromNormalAndPoint({1, 1, 1}, {0.5f, 1, 0.25f}), Plane::FromNormalAndPoint({1, -1, 0}, {0.5f, 1, 0})}},
        // Two cut points of nearly parallel edges of a sliver round to one position: the triangle
        // between them would sit on the wall folded.
        {"box cut twice 1.2e-5 apart obliquely, then flush with a rounded cut point",
         "box",
         {{{0.114549987f, -0.745560706f, -0.656519234f}, 9.43872583e-05f},
          {{0.114549987f, -0.745560706f, -0.656519234f}, 8.2422077e-05f},
          {{0, 0, -1}, -0.24998346f}}},
        {"two-hole prism along a hole's wall, then across both holes",
         "twoHolePrism",
         {{{1, 0, 0}, -0.2f}, {{0, 1, 0}, 0}, {{0, 0, 1}, 0.1f}}},
        // Walls within the snapping distance of the plane, seen edge-on, whose facing rounding decided:
        // taken by the wrong side, the cap covered them a second time or ran round them.
        {"grid box cut obliquely, then 1.1e-5 inside a face, then along that face tilted by a hair",
         "gridBox",
         {{{-0.70710659f, -0.00077745138f, 0.70710659f}, -0.000388726592f},
          {{-0.0f, 1.0f, 0.0f}, -0.499988765f},
          {{2.24709511e-05f, -1.0f, 1.12848893e-05f}, 0.50000006f}}},
        {"grid box cut 1.6e-5 inside a face, obliquely, then next to the first cut",
         "gridBox",
         {{{0.0f, 0.0f, 1.0f}, -0.499984264f},
          {{0.818744421f, 0.48710236f, 0.303955495f}, 0.379190803f},
          {{1.57356262e-05f, 0.0f, -1.0f}, 0.499992132f}}},
        {"U prism cut 1.9e-5 inside a face, then obliquely",
         "uPrism",
         {{{-1.0f, 0.0f, 0.0f}, 1.90916762e-05f}, {{-0.12038745f, 0.2407749f, 0.96308583f}, -0.240771458f}}},
        {"U prism cut 1.9e-5 inside a face, obliquely, then across both",
         "uPrism",
         {{{-1.0f, 0.0f, 0.0f}, 1.90916762e-05f},
          {{-0.12038745f, 0.2407749f, 0.96308583f}, -0.240771458f},
          {{-0.55892998f, 0.0811664164f, -0.825232863f}, 0.0439781696f}}},
        {"block cut 1.8e-5 inside a face, obliquely, then flush with the first cut tilted",
         "block2.200000",
         {{{0.0f, 0.0f, -1.0f}, -1.49998212f},
          {{-0.892139375f, -0.286862463f, 0.348994672f}, -0.314436316f},
          {{8.12790586e-06f, 2.61348373e-06f, 1.0f}, 1.49998975f}}},
        {"long box cut obliquely twice, then across its middle tilted by a hair",
         "longBox",
         {{{-0.0f, 0.975321651f, 0.220788553f}, -0.598055124f},
          {{-0.445205003f, -0.89275378f, -0.0691610575f}, -4452.46143f},
          {{5.00000133e-05f, -1.89885469e-07f, -1.0f}, 5.96046448e-08f}}},
    };
    Checker checker;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::Shape shape = ShapeNamed(c.shape);
        const size_t foldedBefore = checker.folded;
        const std::vector<Mesh> pieces = checker.CutAll(shape.mesh, c.planes);
        EXPECT_EQ(checker.folded, foldedBefore) << "pieces folded: an edge is not once each way";
        double volume = 0.0;
        for (const Mesh& piece : pieces) volume += piece.SignedVolume();
        EXPECT_NEAR(volume, shape.volume, 1e-5 * shape.volume);
    }
}

// Seeded random and awkward planes on every shape, each piece re-cut up to three deep with planes that
// often sit next to the cut before.
TEST(MeshSplitterStress, RandomCutsAndReCutsStayClosed) {
    Checker checker;
    Rng rng(20261224);
    constexpr int ROOT_CUTS = 60;
    constexpr int DEPTH = 3;
    for (const test::Shape& shape : StressShapes()) {
        for (int root = 0; root < ROOT_CUTS; ++root) {
            struct Item {
                Mesh mesh;
                Plane previous;
                int depth;
            };
            std::vector<Item> todo{
                {shape.mesh, Plane::FromNormalAndPoint(RandomDirection(rng), shape.mesh.bounds.center), 0}};
            double leaves = 0.0;
            while (!todo.empty()) {
                Item item = std::move(todo.back());
                todo.pop_back();
                if (item.depth == DEPTH) {
                    leaves += item.mesh.SignedVolume();
                    continue;
                }
                const Plane plane = RandomPlane(item.mesh, item.previous, rng);
                SCOPED_TRACE(shape.name + " depth " + std::to_string(item.depth) + " " + Describe(plane));
                for (Mesh& part : checker.Split(item.mesh, plane))
                    todo.push_back({std::move(part), plane, item.depth + 1});
                if (::testing::Test::HasFailure()) return;
            }
            // Float rounding of the cut points at the mesh's coordinates, once per level of cuts.
            const double rounding = DEPTH * FLT_EPSILON * LargestCoordinate(shape.mesh) * SurfaceArea(shape.mesh);
            EXPECT_NEAR(leaves, shape.volume, 1e-5 * shape.volume + rounding) << shape.name;
        }
    }
    EXPECT_GT(checker.splits, 3000u);  // most planes do cut
    // Folded pieces (each edge not once each way) left among these seeds' parts: a cap whose
    // triangulation draws a diagonal between two loop points that a short wall edge, standing on the
    // plane within the snapping distance, already joins (its two wall triangles and two cap triangles
    // then share it). This many and no more (there were 254 before collapsed cut triangles were dropped
    // and slits clipped flat, 12 before in-plane slivers took their side from their neighbours).
    EXPECT_LE(checker.folded, FOLDED_LEFT) << "of " << checker.parts << " parts";
}
