// The splitter component's promises to the pieces it makes, through a live scene with real
// physics: each piece of a moving block moves on as that part of the block moved (the block's
// velocity at the piece's own centre of mass, and its spin), and the block's mass is shared by
// the pieces' bounding-box volumes.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/slicing/MeshSplitterComponent.h"
#include "support/SceneTest.h"

namespace {

using engine::Vector3;

class SplitPieces : public testsupport::SceneTest {};

// A 2 x 1 x 1 block of 3 kg, dynamic, high above anything it could touch.
constexpr const char* BLOCK = R"({"objects": [{
    "name": "Block", "layer": 10, "position": [1, 20, 0],
    "components": [
      {"type": "MeshFilter", "fields": {"mesh": {"box": [2.0, 1.0, 1.0]}}},
      {"type": "MeshCollider"},
      {"type": "Rigidbody", "fields": {"mass": 3.0}},
      {"type": "MeshSplitterComponent"}]}]})";

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST_F(SplitPieces, EachPieceMovesOnAsItsPartOfTheBlockMovedAndGetsItsShareOfTheMass) {
    struct Case {
        const char* name;
        Vector3 velocity;  // m/s, the block's when it is cut
        Vector3 spin;      // rad/s
        float cutX;        // world x of the upright cut (the block spans x 0 .. 2)
    };
    const Case cases[] = {
        {"sliding, cut in the middle", {3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f},
        {"spinning in place, cut off centre", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 1.5f},
        {"thrown and tumbling", {-1.0f, 4.0f, 0.5f}, {1.0f, -0.5f, 3.0f}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear(false);
        LoadText(BLOCK);
        Frames(1);  // the block's body enters the world
        engine::GameObject* block = scene.FindByPath("Block");
        ASSERT_NE(block, nullptr);
        auto* body = block->GetComponent<engine::Rigidbody>();
        body->SetVelocity(c.velocity);
        body->SetAngularVelocity(c.spin);
        const Vector3 centre = body->WorldCenterOfMass();

        const engine::Plane plane = engine::Plane::FromNormalAndPoint({1, 0, 0}, {c.cutX, 0, 0});
        const std::vector<engine::GameObject*> pieces =
            block->GetComponent<engine::MeshSplitterComponent>()->SplitByPlanes(std::span(&plane, 1));
        ASSERT_EQ(pieces.size(), 2u);
        float mass = 0.0f;
        for (engine::GameObject* piece : pieces) {
            const auto* rb = piece->GetComponent<engine::Rigidbody>();
            ASSERT_NE(rb, nullptr);
            const Vector3 expected = c.velocity + Vector3::Cross(c.spin, rb->WorldCenterOfMass() - centre);
            ExpectNear(rb->Velocity(), expected, "velocity at the piece's centre of mass");
            ExpectNear(rb->AngularVelocity(), c.spin, "spin");
            mass += rb->Mass();
        }
        EXPECT_NEAR(mass, 3.0f, 1e-4f);
        // The share follows the volume: the piece on the left of the cut spans cutX of the 2 units.
        const auto* left = pieces[0]->GetComponent<engine::Rigidbody>();
        const auto* right = pieces[1]->GetComponent<engine::Rigidbody>();
        if (left->WorldCenterOfMass().x > right->WorldCenterOfMass().x) std::swap(left, right);
        EXPECT_NEAR(left->Mass(), 3.0f * c.cutX / 2.0f, 1e-3f);
        Frames(1);  // the block goes at the end of the frame
    }
}

}  // namespace
