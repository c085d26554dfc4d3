// A cut in the shipped scene as a player sees it: the cut faces glow, the pieces are drawn
// parting, chips fly, the picture shakes, the streak flashes and the counter bounces; a
// moment later all is at rest again, and none of it has moved anything in the physics.

#include <gtest/gtest.h>

#include <vector>

#include "game/cutting/SlicedObject.h"
#include "levels/SessionRun.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace levelstest;

namespace {

const std::string LEVEL = CUTPATH_SOURCE_DIR "/assets/levels/01.json";
const std::string SOLUTION = CUTPATH_SOURCE_DIR "/assets/levels/01.solution.jsonl";  // cuts at 0.8 s

engine::GameObject* Named(SessionRun& run, const std::string& name) {
    for (engine::Transform* t : run.session.GetScene().FindObjectsOfType<engine::Transform>()) {
        if (t->GetGameObject()->Name() == name) return t->GetGameObject();
    }
    return nullptr;
}

std::vector<engine::Vector3> PiecePositions(SessionRun& run) {
    std::vector<engine::Vector3> out;
    for (SlicedObject* piece : run.session.GetScene().FindObjectsOfType<SlicedObject>())
        out.push_back(piece->GetTransform()->Position());
    return out;
}

}  // namespace

TEST(CutFeedback, ACutIsSeenAndThenAllRestsWithThePhysicsUntouched) {
    std::vector<engine::Vector3> withFeedback;
    {
        SessionRun run;
        ASSERT_TRUE(run.Start(LEVEL, SOLUTION)) << run.error;
        run.RunUntil(0.85);
        const auto pieces = run.session.GetScene().FindObjectsOfType<SlicedObject>();
        ASSERT_EQ(pieces.size(), 2u) << "the block cut in two";
        float sideways = 0.0f;
        for (SlicedObject* piece : pieces) {
            const auto* renderer = piece->GetComponent<engine::MeshRenderer>();
            EXPECT_GT(renderer->CutFaceGlow(), 0.3f);
            // An upright cut: each piece drawn away from it, to its own side (a piece's object
            // stands where the block stood; its mesh holds its part).
            const engine::Vector3 middle = piece->GetTransform()->TransformPoint(
                piece->GetComponent<engine::MeshFilter>()->SharedMesh()->bounds.center);
            const float side = middle.x > 0.0f ? 1.0f : -1.0f;
            EXPECT_GT(renderer->DrawOffset().x * side, 0.02f);
            sideways += renderer->DrawOffset().x;
        }
        EXPECT_NEAR(sideways, 0.0f, 0.02f);  // equal and opposite
        EXPECT_GT(engine::Camera::Main()->DrawOffset().Magnitude(), 0.0f);
        engine::GameObject* feedback = Named(run, "CutFeedback");
        ASSERT_NE(feedback, nullptr);
        EXPECT_GT(feedback->GetComponent<engine::ParticleSystem>()->Particles().size(), 10u);
        EXPECT_GT(Named(run, "CutFlash")->GetComponent<engine::Image>()->GetColor().a, 0.3f);
        EXPECT_GT(Named(run, "CutsBadge")->GetTransform()->LocalScale().x, 1.05f);

        run.RunUntil(2.0);
        for (SlicedObject* piece : run.session.GetScene().FindObjectsOfType<SlicedObject>()) {
            EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->CutFaceGlow(), 0.0f);
            EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->DrawOffset(), engine::Vector3::Zero());
        }
        EXPECT_EQ(engine::Camera::Main()->DrawOffset(), engine::Vector3::Zero());
        EXPECT_EQ(Named(run, "CutFlash")->GetComponent<engine::Image>()->GetColor().a, 0.0f);
        EXPECT_EQ(Named(run, "CutsBadge")->GetTransform()->LocalScale(), engine::Vector3::One());
        withFeedback = PiecePositions(run);
    }
    SessionRun quiet;
    ASSERT_TRUE(quiet.Start(LEVEL, SOLUTION)) << quiet.error;
    Named(quiet, "CutFeedback")->SetActive(false);
    quiet.RunUntil(2.0);
    EXPECT_EQ(PiecePositions(quiet), withFeedback) << "the feedback moved a piece";
}

// The losing screen says why: the wrong cut of the trap-gap level leaves the hero stuck.
TEST(LosingScreen, SaysWhyTheLevelWasLost) {
    SessionRun run;
    ASSERT_TRUE(
        run.Start(CUTPATH_SOURCE_DIR "/assets/levels/05.json", CUTPATH_SOURCE_DIR "/assets/levels/05.wrong.jsonl"))
        << run.error;
    run.RunUntil(10.0, "not_passed");
    ASSERT_EQ(run.Count("not_passed"), 1);
    engine::GameObject* reason = Named(run, "Reason");
    ASSERT_NE(reason, nullptr);
    engine::Text* line = reason->GetComponentInChildren<engine::Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetText(), "The hero got stuck!");
}
