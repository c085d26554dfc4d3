// What a frame draws, gathered from the scene without GL.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/RigPose.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "platform/time/Time.h"

namespace rendergl {
namespace {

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
    { "name": "Princess", "position": [5, 0, 0], "components": [ { "type": "Animator", "fields": { "rig": "princess" } } ],
      "children": [ { "name": "Cage", "position": [0, 1, 0] } ] },
    { "name": "Sparks", "components": [ { "type": "ParticleSystem", "fields": { "burstCount": 5, "emissionRate": 0, "playOnAwake": true } } ] },
    { "name": "Spent", "components": [ { "type": "ParticleSystem", "fields": { "burstCount": 0, "emissionRate": 0 } } ] }
  ] })";

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Scene::SetActive(&scene);
        engine::SceneLoader loader(scene, CUTPATH_SOURCE_DIR "/assets");
        std::string error;
        ASSERT_TRUE(loader.LoadText(SCENE, "drawlist.json", error)) << error;
        scene.RunFrame(1.0f / 60.0f);
    }
    void TearDown() override {
        scene.Clear(false);
        engine::Scene::SetActive(nullptr);
    }
    engine::gl::DrawList Collect() {
        engine::gl::DrawList list;
        engine::gl::CollectDrawList(scene, list);
        return list;
    }
    size_t CageParts(const engine::gl::DrawList& list) {
        size_t n = 0;
        for (const auto& item : list.items) n += item.color == engine::gl::RigColors::CAGE ? 1 : 0;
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
    ASSERT_NE(block.texture, nullptr);
    EXPECT_EQ(*block.texture, "sprites/panel.png");
    EXPECT_FALSE(block.castShadows);
    EXPECT_EQ(block.worldBounds.center, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(block.worldBounds.extents, (engine::Vector3{1, 0.5f, 0.5f}));  // scaled 2 along x
    const engine::gl::DrawItem& bare = list.items[1];                        // no material: grey, no texture
    EXPECT_EQ(bare.color, engine::gl::NO_MATERIAL_COLOR);
    EXPECT_EQ(bare.texture, nullptr);
    // Nothing for a mesh without a renderer, an inactive object or a flattened one: the rest is the princess.
    std::vector<engine::gl::RigPart> princess, cage;
    engine::gl::PoseRig(engine::AnimatorRig::Princess, engine::AnimatorState::Idle, 0, 0, princess);
    engine::gl::PoseCage(cage);
    EXPECT_EQ(list.items.size(), 2 + princess.size() + cage.size());
}

TEST_F(DrawListTest, TheCageFollowsItsObjectUntilItShrinksAway) {
    engine::Transform* cage = scene.FindByPath("Princess/Cage")->GetTransform();
    std::vector<engine::gl::RigPart> bars;
    engine::gl::PoseCage(bars);
    EXPECT_EQ(CageParts(Collect()), bars.size());

    cage->SetLocalPosition({0, 6, 0});
    cage->SetLocalScale({0.5f, 0.5f, 0.5f});
    const engine::gl::DrawList half = Collect();
    float lowest = 1e9f;
    for (const auto& item : half.items) {
        if (item.color == engine::gl::RigColors::CAGE) lowest = std::min(lowest, item.worldBounds.Min().y);
    }
    EXPECT_NEAR(lowest, 6.0f - 0.5f, 0.05f);  // its floor ring, half size, below the raised cage

    cage->SetLocalScale({0, 0, 0});
    EXPECT_EQ(CageParts(Collect()), 0u);
    cage->SetLocalScale({1, 1, 1});
    cage->GetGameObject()->SetActive(false);
    EXPECT_EQ(CageParts(Collect()), 0u);
}

TEST_F(DrawListTest, ParticleSystemsWithLiveParticlesOnly) {
    const engine::gl::DrawList list = Collect();
    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0]->GetGameObject()->Name(), "Sparks");
    EXPECT_EQ(list.particles[0]->Particles().size(), 5u);
}

}  // namespace
}  // namespace rendergl
