// What a frame draws, gathered from the scene without GL.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RigPartBuilder.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/ShapeMeshes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "platform/time/Time.h"
#include "support/AllocationCounter.h"

namespace rendergl {
namespace {

// A rig of this test's own: a post of two boxes that leans with its state's clock,
// with a lantern (a sphere and a cylinder) drawn at its child "Lantern".
constexpr engine::Color POST{0.1f, 0.2f, 0.3f, 1.0f};
constexpr engine::Color LANTERN{0.9f, 0.8f, 0.1f, 1.0f};

// Both boxes sit between Push and Pop, so they turn together about the post's foot. The angle is
// 10 degrees times the normalized time: at 0.5 the post leans 5 degrees about x.
void PosePost(const engine::RigPoseInput& pose, std::vector<engine::RigPart>& out) {
    engine::RigPartBuilder b(out);
    b.Push({0, 0, 0}, {10.0f * pose.normalizedTime, 0, 0});
    b.Part(engine::PartShape::Box, {0, 0.5f, 0}, {0.2f, 1, 0.2f}, POST);
    b.Part(engine::PartShape::Box, {0, 1.0f, 0.2f}, {0.1f, 0.1f, 0.4f}, POST);
    b.Pop();
}

// The pose input is ignored: the parts are laid out around the origin, so what moves or resizes
// the lantern is the child object it is drawn at.
void PoseLantern(const engine::RigPoseInput&, std::vector<engine::RigPart>& out) {
    engine::RigPartBuilder b(out);
    b.Part(engine::PartShape::Sphere, {0, 0, 0}, {0.3f, 0.3f, 0.3f}, LANTERN);
    b.Part(engine::PartShape::Cylinder, {0, 0.5f, 0}, {0.05f, 1, 0.05f}, LANTERN);  // reaches 1 up
}

constexpr engine::AnimatorStateInfo POST_STATES[] = {{"Stand", 1.0f, true, false}};
// The name must match that of the child under "Post" in the scene text, as the attachment is tied
// to its child by name.
constexpr engine::RigAttachment POST_ATTACHMENTS[] = {{"Lantern", PoseLantern}};
constexpr engine::AnimatorRigDef POST_RIG{"test.post", POST_STATES, {}, 0, nullptr, {PosePost, POST_ATTACHMENTS}};
ENGINE_REGISTER_ANIMATOR_RIG(POST_RIG);

// Object order matters here, since the tests index into the list: Block is item 0, Bare 1, the
// post's boxes 2 and 3, the lantern 4 and 5. Bare lists its renderer before its filter, so the
// order of components is covered too.
constexpr const char* SCENE = R"({
  "materials": { "dl.red": { "color": "#ff0000", "innerColor": "#ffff00", "texture": "sprites/panel.png" } },
  "objects": [
    { "name": "Block", "position": [1, 2, 3], "scale": [2, 1, 1], "components": [
        { "type": "MeshFilter", "fields": { "mesh": { "box": [1, 1, 1] } } },
        { "type": "MeshRenderer", "fields": { "material": "dl.red", "castShadows": false } } ] },
    { "name": "Bare", "components": [ { "type": "MeshRenderer" }, { "type": "MeshFilter", "fields": { "mesh": { "box": [1, 1, 1] } } } ] },
    { "name": "NoRenderer", "components": [ { "type": "MeshFilter", "fields": { "mesh": { "box": [1, 1, 1] } } } ] },
    { "name": "Hidden", "active": false, "components": [
        { "type": "MeshFilter", "fields": { "mesh": { "box": [1, 1, 1] } } }, { "type": "MeshRenderer" } ] },
    { "name": "Flat", "scale": [1, 0, 1], "components": [
        { "type": "MeshFilter", "fields": { "mesh": { "box": [1, 1, 1] } } }, { "type": "MeshRenderer" } ] },
    { "name": "Post", "position": [5, 0, 0], "components": [ { "type": "Animator", "fields": { "rig": "test.post" } } ],
      "children": [ { "name": "Lantern", "position": [0, 1, 0] } ] },
    { "name": "Plain", "components": [ { "type": "Animator" } ] },
    { "name": "Sparks", "components": [ { "type": "ParticleSystem", "fields": { "burstCount": 5, "emissionRate": 0, "playOnAwake": true } } ] },
    { "name": "Spent", "components": [ { "type": "ParticleSystem", "fields": { "burstCount": 0, "emissionRate": 0 } } ] }
  ] })";

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is static and outlives a test, so it is reset before anything is posed from
        // it.
        engine::Time::Reset();
        engine::Scene::SetActive(&scene);
        engine::SceneLoader loader(scene, CUTPATH_SOURCE_DIR "/assets");
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test runs on a half-loaded
        // scene.
        ASSERT_TRUE(loader.LoadText(SCENE, "drawlist.json", error)) << error;
        // Each test body starts one frame in; frames it runs itself come on top of this one.
        scene.RunFrame(1.0f / 60.0f);
    }
    void TearDown() override {
        scene.Clear(false);
        // The active scene is a global pointer to this fixture's member, so it is dropped before
        // the fixture is destroyed.
        engine::Scene::SetActive(nullptr);
    }
    engine::gl::DrawList Collect() {
        engine::gl::DrawList list;
        engine::gl::CollectDrawList(scene, list);
        return list;
    }
    // Exact colour equality is enough to tell the rig's parts apart, because POST and LANTERN
    // differ and the list carries part colours unchanged.
    static size_t Coloured(const engine::gl::DrawList& list, const engine::Color& c) {
        size_t n = 0;
        for (const auto& item : list.items) n += item.color == c ? 1 : 0;
        return n;
    }
    engine::Scene scene;
};

TEST_F(DrawListTest, MeshesWithRenderersInTheirMaterial) {
    const engine::gl::DrawList list = Collect();
    ASSERT_GE(list.items.size(), 2u);
    const engine::gl::DrawItem& block = list.items[0];
    EXPECT_EQ(block.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(block.innerColor, (engine::Color{1, 1, 0, 1}));
    // The item names its texture by the path written in the material, so this can be checked
    // without a GL texture.
    ASSERT_NE(block.texture, nullptr);
    EXPECT_EQ(*block.texture, "sprites/panel.png");
    EXPECT_FALSE(block.castShadows);
    EXPECT_EQ(block.worldBounds.center, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(block.worldBounds.extents, (engine::Vector3{1, 0.5f, 0.5f}));  // scaled 2 along x
    const engine::gl::DrawItem& bare = list.items[1];                        // no material: grey, no texture
    EXPECT_EQ(bare.color, engine::gl::NO_MATERIAL_COLOR);
    EXPECT_EQ(bare.texture, nullptr);
    // Nothing for a mesh without a renderer, an inactive object, a flattened one or an animator
    // without a rig: the rest is the post and its lantern, in that order.
    ASSERT_EQ(list.items.size(), 2u + 2u + 2u);
    EXPECT_EQ(list.items[2].color, POST);
    // A rig part has a single colour, which serves as its inner colour as well.
    EXPECT_EQ(list.items[2].innerColor, POST);
    EXPECT_EQ(list.items[2].mesh, engine::gl::ShapeMesh(engine::PartShape::Box));
    EXPECT_EQ(list.items[4].color, LANTERN);
    EXPECT_EQ(list.items[4].mesh, engine::gl::ShapeMesh(engine::PartShape::Sphere));
    EXPECT_EQ(list.items[5].mesh, engine::gl::ShapeMesh(engine::PartShape::Cylinder));
    EXPECT_EQ(list.items[2].worldBounds.center, (engine::Vector3{5, 0.5f, 0}));  // at the object, unturned at 0
}

TEST_F(DrawListTest, AModelIsPosedFromItsAnimatorsClock) {
    for (int i = 0; i < 30; ++i) scene.RunFrame(1.0f / 60.0f);  // half a cycle: leaning 5 degrees forward
    const engine::gl::DrawList list = Collect();
    ASSERT_EQ(list.items.size(), 6u);
    // The box's centre is 0.5 up, so at 5 degrees it moves 0.0436 along z. One frame more would
    // add about 0.0015, which is over the tolerance, so being a single frame off fails.
    EXPECT_NEAR(list.items[2].worldBounds.center.z, 0.5f * std::sin(5.0f * 3.14159265f / 180.0f), 1e-3f);
}

TEST_F(DrawListTest, AnAttachmentFollowsItsChildUntilItShrinksAway) {
    engine::Transform* lantern = scene.FindByPath("Post/Lantern")->GetTransform();
    EXPECT_EQ(Coloured(Collect(), LANTERN), 2u);

    lantern->SetLocalPosition({0, 6, 0});
    lantern->SetLocalScale({0.5f, 0.5f, 0.5f});
    const engine::gl::DrawList half = Collect();
    // Starts far below the scene, so if no lantern part is drawn the check fails instead of
    // passing by chance.
    float highest = -1e9f;
    for (const auto& item : half.items) {
        if (item.color == LANTERN) highest = std::max(highest, item.worldBounds.Max().y);
    }
    EXPECT_NEAR(highest, 6.0f + 0.5f, 1e-4f);  // its rod, half size, above the raised child

    lantern->SetLocalScale({0, 0, 0});
    EXPECT_EQ(Coloured(Collect(), LANTERN), 0u);
    // Full size again, so that the next zero count can come only from the object being inactive.
    lantern->SetLocalScale({1, 1, 1});
    lantern->GetGameObject()->SetActive(false);
    EXPECT_EQ(Coloured(Collect(), LANTERN), 0u);
    EXPECT_EQ(Coloured(Collect(), POST), 2u);  // the model itself stays
    // Renamed away, the child is no longer the attachment's.
    lantern->GetGameObject()->SetActive(true);
    lantern->GetGameObject()->SetName("Lamp");
    EXPECT_EQ(Coloured(Collect(), LANTERN), 0u);
}

TEST_F(DrawListTest, SteadyFramesCollectWithoutAllocating) {
    // The animator is stepped by hand: the frame loop's own steps are not under test here.
    engine::Animator* post = scene.FindByPath("Post")->GetComponent<engine::Animator>();
    engine::gl::DrawList list;
    // This first call lets the list grow to its working size before counting starts; the loop then
    // reuses the same list.
    engine::gl::CollectDrawList(scene, list);  // the list's storage, once
    const long before = testsupport::Allocations();
    size_t items = 0;
    // 120 frames make 2 s, two cycles of the post's state, so its wrap-around is measured too.
    for (int frame = 0; frame < 120; ++frame) {
        // The clock moves before Update, so the animator has a new time step to pose from.
        engine::Time::Advance(1.0f / 60.0f);
        post->Update();
        engine::gl::CollectDrawList(scene, list);
        items += list.items.size();
    }
    EXPECT_EQ(testsupport::Allocations() - before, 0);
    // Six items a frame also shows that each call replaces the list's contents: if it appended,
    // the second frame alone would count more.
    EXPECT_EQ(items, 120u * 6u);
}

TEST_F(DrawListTest, ParticleSystemsWithLiveParticlesOnly) {
    const engine::gl::DrawList list = Collect();
    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0]->GetGameObject()->Name(), "Sparks");
    // With an emission rate of 0 the burst is the sole source, so the count is exactly its 5.
    // Spent has neither burst nor emission and is left out of the list.
    EXPECT_EQ(list.particles[0]->Particles().size(), 5u);
}

}  // namespace
}  // namespace rendergl
