// The world box of what is drawn under an object: meshes down a chain of turned and scaled
// parents, only what is active and enabled, and rig models with their attachments, at the
// pose now or at every pose the rig's states reach.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "RenderTestScene.h"
#include "platform/render/AnimatorRig.h"
#include "platform/render/DrawnBounds.h"
#include "platform/render/RigPartBuilder.h"
#include "platform/scene/GameObject.h"

using rendertest::RenderTest;

namespace {

// "test.toppler": a post 0.4 x 2 x 0.4 on its feet while Standing; in Fall (once, 1 s) it
// tips over backwards (towards -z) about its feet, flat at the clip's end. Its attachment
// "Hat" is a unit box on the child of that name.
namespace TopplerState {
enum : engine::AnimatorState { Standing, Fall };
}
constexpr engine::AnimatorStateInfo TOPPLER_STATES[] = {{"Standing", 1.0f, true, false}, {"Fall", 1.0f, false, true}};

void PoseToppler(const engine::RigPoseInput& pose, std::vector<engine::RigPart>& out) {
    engine::RigPartBuilder b(out);
    const float tip = pose.state == TopplerState::Fall ? -90.0f * pose.normalizedTime : 0.0f;
    b.Push({0, 0, 0}, {tip, 0, 0});
    b.Part(engine::PartShape::Box, {0, 1, 0}, {0.4f, 2, 0.4f}, {});
    b.Pop();
}
void PoseHat(const engine::RigPoseInput&, std::vector<engine::RigPart>& out) {
    engine::RigPartBuilder(out).Part(engine::PartShape::Box, {}, {1, 1, 1}, {});
}
constexpr engine::RigAttachment TOPPLER_ATTACHMENTS[] = {{"Hat", PoseHat}};
constexpr engine::AnimatorRigDef TOPPLER{"test.toppler",         TOPPLER_STATES, {},
                                         TopplerState::Standing, nullptr,        {PoseToppler, TOPPLER_ATTACHMENTS}};
ENGINE_REGISTER_ANIMATOR_RIG(TOPPLER);

void ExpectBox(const engine::Bounds& box, const engine::Vector3& min, const engine::Vector3& max) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.Min()[i], min[i], 1e-4f) << "min " << i;
        EXPECT_NEAR(box.Max()[i], max[i], 1e-4f) << "max " << i;
    }
}

}  // namespace

using DrawnBoundsTest = RenderTest;

TEST_F(DrawnBoundsTest, MeshesDownTurnedAndScaledParentsCountOnlyWhatIsShown) {
    LoadText(R"({ "objects": [
      { "name": "Root", "position": [10, 0, 0], "rotation": [0, 0, 90], "scale": [2, 2, 2], "children": [
          { "name": "Box", "position": [1, 0, 0], "components": [
              { "type": "MeshFilter", "fields": { "mesh": { "box": [1, 2, 3] } } }, { "type": "MeshRenderer" } ] },
          { "name": "Hidden", "active": false, "position": [50, 0, 0], "components": [
              { "type": "MeshFilter", "fields": { "mesh": { "box": [1, 1, 1] } } }, { "type": "MeshRenderer" } ] },
          { "name": "NoRenderer", "position": [-50, 0, 0], "components": [
              { "type": "MeshFilter", "fields": { "mesh": { "box": [1, 1, 1] } } } ] } ] },
      { "name": "Empty" } ] })");
    std::vector<engine::RigPart> scratch;
    engine::Bounds box;
    ASSERT_TRUE(engine::DrawnBounds(*scene.FindByPath("Root"), engine::RigPoses::Current, box, scratch));
    // The box's centre at (10, 2, 0) (x turned onto y, doubled); its 1 x 2 x 3 turned to 2 x 1 x 3, doubled.
    ExpectBox(box, {8, 1, -3}, {12, 3, 3});
    const engine::Bounds untouched{{7, 7, 7}, {1, 1, 1}};
    box = untouched;
    EXPECT_FALSE(engine::DrawnBounds(*scene.FindByPath("Empty"), engine::RigPoses::Current, box, scratch));
    ExpectBox(box, untouched.Min(), untouched.Max());
}

TEST_F(DrawnBoundsTest, ARigCountsItsPoseNowOrEveryPoseItsStatesReachTurnedAnyWay) {
    LoadText(R"({ "objects": [
      { "name": "Post", "position": [3, 0, 0], "components": [ { "type": "Animator", "fields": { "rig": "test.toppler" } } ],
        "children": [ { "name": "Hat", "position": [0, 3, 0] } ] },
      { "name": "Bare", "position": [-3, 0, 0], "components": [ { "type": "Animator", "fields": { "rig": "test.toppler" } } ] } ] })");
    Frames(1);
    std::vector<engine::RigPart> scratch;
    engine::Bounds box;
    ASSERT_TRUE(engine::DrawnBounds(*scene.FindByPath("Post"), engine::RigPoses::Current, box, scratch));
    ExpectBox(box, {2.5f, 0, -0.5f}, {3.5f, 3.5f, 0.5f});  // the post standing and the hat above it
    ASSERT_TRUE(engine::DrawnBounds(*scene.FindByPath("Bare"), engine::RigPoses::Current, box, scratch));
    ExpectBox(box, {-3.2f, 0, -0.2f}, {-2.8f, 2, 0.2f});  // no Hat child: no hat
    ASSERT_TRUE(engine::DrawnBounds(*scene.FindByPath("Bare"), engine::RigPoses::Reach, box, scratch));
    // Toppled flat it lies 2 long from its feet (and 0.2 under them, half its width); turned to
    // any heading that reaches out to the circle through its farthest corner, along x and z both:
    // at least as far as it lies, at most as far as a corner of it can swing.
    const float lying = std::sqrt(2.0f * 2.0f + 0.2f * 0.2f);
    const float swing = std::sqrt(0.2f * 0.2f + lying * lying);
    EXPECT_NEAR(box.Min().y, -0.2f, 1e-3f);
    EXPECT_NEAR(box.Max().y, 2.0f, 1e-3f);
    for (const float r : {-3.0f - box.Min().x, box.Max().x + 3.0f, -box.Min().z, box.Max().z}) {
        EXPECT_GE(r, lying - 1e-4f);
        EXPECT_LE(r, swing + 1e-4f);
    }
    // Only the states named: standing, turned any way.
    constexpr std::string_view STANDING[] = {"Standing"};
    ASSERT_TRUE(engine::DrawnBounds(*scene.FindByPath("Bare"), engine::RigPoses::Reach, box, scratch, STANDING));
    const float corner = std::sqrt(2.0f * 0.2f * 0.2f);
    ExpectBox(box, {-3 - corner, 0, -corner}, {-3 + corner, 2, corner});
}
