// What the GL backend's draw list makes of the game's rigs: the shipped enemy and
// princess prefabs and a hero's animator draw their models where they stand, the
// princess's cage follows its child object as she is freed, and steady frames of
// all three allocate nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/actors/Princess.h"
#include "game/actors/rigs/EnemyRig.h"
#include "game/actors/rigs/FinishOnlyMachine.h"
#include "game/actors/rigs/HeroRig.h"
#include "game/actors/rigs/PrincessRig.h"
#include "game/actors/rigs/RigColors.h"
#include "platform/render/Animator.h"
#include "platform/render/gl/DrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "platform/time/Time.h"
#include "render/RenderTestScene.h"
#include "support/AllocationCounter.h"

namespace rigtest {
namespace {

constexpr const char* SCENE = R"({ "objects": [
    { "name": "Hero", "position": [-3, 0, 0], "components": [ { "type": "Animator", "fields": { "rig": "hero" } } ] },
    { "include": "@prefabs/enemy.json", "position": [0, 0, 0] },
    { "include": "@prefabs/princess.json", "position": [3, 0, 0] } ] })";

class RigDrawListTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::SceneLoader loader(scene, CUTPATH_SOURCE_DIR "/assets");
        std::string error;
        ASSERT_TRUE(loader.LoadText(SCENE, "rigs.json", error)) << error;
        Run(DT);
    }
    const engine::gl::DrawList& Collect() {
        engine::gl::CollectDrawList(scene, list);
        return list;
    }
    // The parts a rig's model has at its entry state, its attachments' not counted.
    static size_t PartsOf(const engine::AnimatorRigDef& rig) {
        std::vector<engine::RigPart> parts;
        rig.model.pose({rig.entry, 0.0f, 0.0f}, parts);
        return parts.size();
    }
    // The draw items in the cage's colour, and the lowest point of them.
    size_t CageItems(float* lowest = nullptr) {
        size_t n = 0;
        float low = 1e9f;
        for (const auto& item : Collect().items) {
            if (!(item.color == RigColors::CAGE)) continue;
            ++n;
            low = std::min(low, item.worldBounds.Min().y);
        }
        if (lowest) *lowest = low;
        return n;
    }

    engine::gl::DrawList list;
};

TEST_F(RigDrawListTest, EachCharacterDrawsItsModelWhereItStandsAndThePrincessHerCage) {
    std::vector<engine::RigPart> cage;
    PrincessRig().model.attachments[0].pose({}, cage);
    const engine::gl::DrawList& drawn = Collect();
    EXPECT_EQ(drawn.items.size(), PartsOf(HeroRig()) + PartsOf(EnemyRig()) + PartsOf(PrincessRig()) + cage.size());
    // In scene order: the hero's parts round x = -3 (his shirt among them), the enemy's round 0, then hers round 3.
    const size_t hero = PartsOf(HeroRig()), enemy = PartsOf(EnemyRig());
    for (size_t i = 0; i < drawn.items.size(); ++i) {
        const float x = drawn.items[i].worldBounds.center.x;
        const float expected = i < hero ? -3.0f : i < hero + enemy ? 0.0f : 3.0f;
        EXPECT_NEAR(x, expected, 0.75f) << "item " << i;
    }
    EXPECT_TRUE(std::any_of(drawn.items.begin(), drawn.items.begin() + static_cast<long>(hero),
                            [](const engine::gl::DrawItem& item) { return item.color == RigColors::HERO_SHIRT; }));
    float lowest = 0.0f;
    EXPECT_EQ(CageItems(&lowest), cage.size());
    EXPECT_NEAR(lowest, 0.0f, 0.05f);  // the prefab's cage child stands 1 up: its floor ring on the ground
}

TEST_F(RigDrawListTest, ThePrincesssCageFliesUpAndShrinksAwayWhenSheIsFreed) {
    const size_t bars = CageItems();
    ASSERT_GT(bars, 0u);
    scene.FindByPath("Princess")->GetComponent<Princess>()->Finish();
    Run(0.5f);
    float lowest = 0.0f;
    EXPECT_EQ(CageItems(&lowest), bars);
    EXPECT_GT(lowest, 5.0f);  // on its way up
    Run(0.6f);
    EXPECT_EQ(CageItems(), 0u);  // shrunk to nothing
    EXPECT_EQ(scene.FindByPath("Princess")->GetComponent<engine::Animator>()->CurrentState(), FinishOnlyState::Finish);
    EXPECT_GE(Collect().items.size(), PartsOf(PrincessRig()));
}

TEST_F(RigDrawListTest, SteadyFramesOfTheRigsAndTheirDrawListAllocateNothing) {
    // The animators are stepped by hand: the frame loop's own steps are not under test here.
    const std::vector<engine::Animator*> animators = scene.FindObjectsOfType<engine::Animator>();
    ASSERT_EQ(animators.size(), 3u);
    engine::Animator* hero = scene.FindByPath("Hero")->GetComponent<engine::Animator>();
    Collect();  // the list's storage, once
    const long before = testsupport::Allocations();
    size_t items = 0;
    for (int frame = 0; frame < 300; ++frame) {
        hero->SetBool("Movement", frame % 40 < 20);  // walk, stand, hop, fall, attack: pose after pose
        hero->SetBool("IsGrounded", frame % 90 < 80);
        hero->SetBool("LowJump", frame % 90 < 85);
        if (frame % 100 == 0) hero->SetTrigger("Attack");
        if (frame == 250) animators[1]->SetTrigger("Finish");  // the enemy topples
        engine::Time::Advance(DT);
        for (engine::Animator* a : animators) a->Update();
        items += Collect().items.size();
    }
    EXPECT_EQ(testsupport::Allocations() - before, 0);
    EXPECT_GT(items, 0u);
    EXPECT_EQ(animators[1]->CurrentState(), FinishOnlyState::Finish);
}

}  // namespace
}  // namespace rigtest
