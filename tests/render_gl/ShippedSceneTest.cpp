// The shipped main scene with its first level, as a player starts it: whatever the
// level's layout, the hero, each block, the backdrop and the level label are drawn
// where the engine places them. Each thing is checked by hiding it and seeing its
// region of the picture change, so the test follows the level as it is designed.

#include <gtest/gtest.h>

#include <string>

#include "game/actors/rigs/HeroRig.h"
#include "game/cutting/SlicedObject.h"
#include "game/ui/BackgroundUnit.h"
#include "game/ui/SceneUI.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/Animator.h"
#include "platform/render/gl/GlMath.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "render_gl/OffscreenGame.h"

namespace rendergl {
namespace {

constexpr float CHANGED = 0.04f;  // mean RGB change of a region that showed the hidden thing

// How much the region changes when `go` is hidden for one picture.
float ChangeWhenHidden(OffscreenGame& game, engine::GameObject* go, const Picture& with, const PixelRect& region) {
    go->SetActive(false);
    const Picture without = game.Capture();
    go->SetActive(true);
    return MeanDifference(with, without, region);
}

TEST(ShippedScene, TheFirstLevelShowsTheHeroTheBlocksTheBackdropAndTheLevelLabel) {
    OffscreenGame game;
    game.Open("", "", 540, 960);  // scenes/main.json, the first stored level
    game.RunUntil(0.0);
    const Picture p = game.Capture();
    p.SaveIfAsked("shipped-first-level");

    engine::GameObject* hero = nullptr;
    for (engine::Animator* a : game.Scene().FindObjectsOfType<engine::Animator>()) {
        if (&a->Rig() == &HeroRig()) hero = a->GetGameObject();
    }
    ASSERT_NE(hero, nullptr) << "no hero in the first level";
    const engine::Vector3 chest = game.Project(hero->GetTransform()->Position() + engine::Vector3{0.0f, 0.9f, 0.0f});
    EXPECT_GT(ChangeWhenHidden(game, hero, p, Around(chest, 4)), CHANGED) << "hero at " << chest.x << ", " << chest.y;

    const auto blocks = game.Scene().FindObjectsOfType<SlicedObject>();
    ASSERT_FALSE(blocks.empty()) << "no block in the first level";
    for (SlicedObject* block : blocks) {
        // The block's front face on the screen (the tutorial's hand may cover part of it).
        const engine::MeshFilter* filter = block->GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->GetMesh()) << block->GetGameObject()->Name();
        const engine::Bounds b =
            engine::gl::TransformBounds(engine::gl::WorldMatrix(*block->GetTransform()), filter->GetMesh()->bounds);
        const engine::Vector3 a = game.Project({b.Min().x, b.Min().y, b.Min().z}),
                              c = game.Project({b.Max().x, b.Max().y, b.Min().z});
        const PixelRect face{static_cast<int>(a.x) + 2, static_cast<int>(a.y) + 2, static_cast<int>(c.x) - 2,
                             static_cast<int>(c.y) - 2};
        ASSERT_GT(face.Area(), 0) << block->GetGameObject()->Name();
        EXPECT_GT(ChangeWhenHidden(game, block->GetGameObject(), p, face), CHANGED) << block->GetGameObject()->Name();
    }

    engine::GameObject* backdrop = nullptr;
    for (BackgroundUnit* unit : game.Scene().FindObjectsOfType<BackgroundUnit>()) backdrop = unit->GetGameObject();
    ASSERT_NE(backdrop, nullptr) << "no backdrop shown";
    EXPECT_GT(ChangeWhenHidden(game, backdrop, p, PixelRect{0, 0, p.width, p.height}), 0.01f);

    SceneUI* ui = game.Scene().FindObjectOfType<SceneUI>();
    ASSERT_NE(ui, nullptr);
    const engine::Text* label = nullptr;
    for (engine::Text* t : ui->GameScreen()->GetGameObject()->GetComponentsInChildren<engine::Text>()) {
        if (t->GetText() == "LEVEL 1") label = t;
    }
    ASSERT_NE(label, nullptr) << "the game screen shows no \"LEVEL 1\"";
    const PixelRect r = ScreenRectOf(*label->GetGameObject()->GetComponent<engine::RectTransform>());
    const engine::Color ink = label->GetColor();
    EXPECT_GT(CountPixels(p, r, [&](const engine::Color& c) { return Near(c, ink, 0.15f); }), r.Area() / 30);
}

}  // namespace
}  // namespace rendergl
