// Colliders of cut high-poly blocks: each piece's hull is its own shape (built from the block's hull
// corners cut by the plane for a convex block, from the piece's own points for a concave one), so it
// stands where its mesh stands and rests on the floor at its mesh's height.

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "cutting/CuttingScene.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/physics/Collider.h"

using namespace cuttingtest;

namespace {

constexpr float FLOOR_TOP = -2.0f;

// A hanging (kinematic) cuttable block at (0, 1) with the given "mesh" field.
std::string MeshBlock(const std::string& mesh) {
    return R"({ "name": "Block", "layer": 10, "position": [0, 1, 0], "components": [
        { "type": "MeshFilter", "fields": { "mesh": )" +
           mesh + R"( } }, { "type": "MeshCollider" },
        { "type": "Rigidbody", "fields": { "mass": 2, "isKinematic": true } }, { "type": "MeshSplitterComponent" },
        { "type": "SlicedObject", "fields": { "meshSplitter": "#Block", "rigidbody": "#Block", "IsWhole": true } } ] })";
}

const std::string FLOOR = R"({ "name": "Floor", "position": [0, -3, 0], "components": [
    { "type": "BoxCollider", "fields": { "size": [20, 2, 6] } } ] })";

// An L in the plane z = 0 (a bar along the bottom, an arm up the left side), each edge in `steps` straight
// pieces: 6 * steps outline points, as a JSON prism of depth 1.
std::string DenseL(int steps) {
    const float corners[][2] = {{-1, -1}, {1, -1}, {1, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}};
    std::string out = R"({ "prism": [)";
    for (int c = 0; c < 6; ++c) {
        const float* a = corners[c];
        const float* b = corners[(c + 1) % 6];
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            out += (c || s ? ", [" : "[") + std::to_string(a[0] + t * (b[0] - a[0])) + ", " +
                   std::to_string(a[1] + t * (b[1] - a[1])) + "]";
        }
    }
    return out + R"(], "depth": 1 })";
}

// World box of a piece's mesh at its object's pose.
engine::Bounds MeshWorldBounds(engine::GameObject& piece) {
    const engine::Mesh& mesh = *piece.GetComponent<engine::MeshFilter>()->GetMesh();
    const engine::Transform& t = *piece.GetTransform();
    engine::Bounds b(t.TransformPoint(mesh.positions[0]), engine::Vector3::Zero());
    for (const engine::Vector3& p : mesh.positions) b.Encapsulate(t.TransformPoint(p));
    return b;
}

struct Case {
    const char* name;
    std::string mesh;
    float x0, y0, x1, y1;  // the swipe, world units
    size_t vertices;       // of the block, to show which collider path it takes
    float height;          // of the block
    // How far the world's box around a piece's collider may lie from its mesh's box: a hull's edges are
    // rounded by its margin (at most 0.04), which leaves the box exact only where every face is upright or
    // level; a slanted cut moves it by up to about half the margin.
    float tolerance;
    std::vector<float> rests;  // lowest world heights of the pieces once at rest, from low to high
};

const Case CASES[] = {
    // Convex blocks: the pieces' hulls are the block's eight corners cut by the plane.
    {"box of 30 segments, upright cut",
     R"({ "box": [2, 1, 1.5], "segments": 30 })",
     0.31f,
     2.2f,
     0.31f,
     -0.2f,
     6 * 31 * 31,
     1,
     2e-3f,
     {FLOOR_TOP, FLOOR_TOP}},
    {"box of 30 segments, slanted cut",
     R"({ "box": [2, 1, 1.5], "segments": 30 })",
     -0.6f,
     2.2f,
     0.5f,
     -0.2f,
     6 * 31 * 31,
     1,
     0.03f,
     {FLOOR_TOP, FLOOR_TOP}},
    {"box of one segment (the hull of all its points)",
     R"({ "box": [2, 1, 1.5] })",
     -0.6f,
     2.2f,
     0.5f,
     -0.2f,
     24,
     1,
     0.03f,
     {FLOOR_TOP, FLOOR_TOP}},
    // Concave: the block's hull cut across the arm would reach over the notch; the piece needs its own.
    // The arm's top falls back onto the rest of the L, which lands on the floor: on the stub, 1.25 up.
    {"L prism of 384 outline points, arm cut off",
     DenseL(64),
     -1.5f,
     1.25f,
     1.5f,
     1.25f,
     6 * 384,
     2,
     2e-3f,
     {FLOOR_TOP, FLOOR_TOP + 1.25f}},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class HullColliders : public CuttingScene, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(HullColliders, APieceOfAHighPolyBlockCollidesAsItsOwnShapeAndRestsOnTheFloor) {
    const Case& c = GetParam();
    {
        LoadCutter(3, FLOOR + "," + MeshBlock(c.mesh));
        ASSERT_FALSE(HasFatalFailure());
        const engine::GameObject* block = scene.FindByPath("Block");
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->GetComponent<engine::MeshFilter>()->GetMesh()->VertexCount(), c.vertices);
        const engine::Bounds blockBounds = block->GetComponent<engine::Collider>()->GetBounds();
        EXPECT_NEAR(blockBounds.Max().y - blockBounds.Min().y, c.height, 1e-3f);

        // As the pieces are made (still at the block's pose): each collider's box is its mesh's box.
        size_t made = 0;
        cutter->OnStroke.Subscribe([&](const CutStroke& stroke) {
            for (engine::GameObject* piece : stroke.pieces) {
                const engine::Bounds collider = piece->GetComponent<engine::Collider>()->GetBounds();
                const engine::Bounds mesh = MeshWorldBounds(*piece);
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_NEAR(collider.Min()[axis], mesh.Min()[axis], c.tolerance) << "axis " << axis;
                    EXPECT_NEAR(collider.Max()[axis], mesh.Max()[axis], c.tolerance) << "axis " << axis;
                }
                ++made;
            }
        });
        Pointer(Swipe(0.1, c.x0, c.y0, c.x1, c.y1), 4.0f);
        EXPECT_EQ(made, 2u);
        EXPECT_EQ(cuts, (std::vector<int>{2}));

        // Fallen and at rest: each piece's collider and mesh reach down to the same height, where the floor
        // (or the piece it fell on) is.
        std::vector<float> rests;
        for (SlicedObject* piece : scene.FindObjectsOfType<SlicedObject>()) {
            const engine::Bounds mesh = MeshWorldBounds(*piece->GetGameObject());
            const engine::Bounds collider = piece->GetComponent<engine::Collider>()->GetBounds();
            EXPECT_NEAR(collider.Min().y, mesh.Min().y, 0.01f) << piece->GetGameObject()->Name();
            rests.push_back(mesh.Min().y);
        }
        std::sort(rests.begin(), rests.end());
        ASSERT_EQ(rests.size(), c.rests.size());
        for (size_t i = 0; i < rests.size(); ++i) EXPECT_NEAR(rests[i], c.rests[i], 0.01f) << "piece " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, HullColliders, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name;
                             for (const char ch : std::string(param.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             }
                             return name;
                         });
