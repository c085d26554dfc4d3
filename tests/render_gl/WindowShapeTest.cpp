// The shipped main scene in windows of other shapes: a resized window frames the
// play area again (as a game started at that size does), and in a landscape window
// the heads-up screen stays clear of the level.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/actors/Character.h"
#include "game/ui/SceneUI.h"
#include "platform/core/Screen.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlMath.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "render_gl/OffscreenGame.h"

namespace rendergl {
namespace {

// The screen rectangle of a world box (its eight corners projected).
PixelRect OnScreen(OffscreenGame& game, const engine::Bounds& box) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner{(i & 1) ? box.Max().x : box.Min().x, (i & 2) ? box.Max().y : box.Min().y,
                                     (i & 4) ? box.Max().z : box.Min().z};
        const engine::Vector3 p = game.Project(corner);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

bool Inside(const PixelRect& r, int w, int h) { return r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h; }
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The hero as a box around his capsule: feet at his position, 1.9 tall.
engine::Bounds HeroBox(OffscreenGame& game) {
    Character* hero = game.Scene().FindObjectOfType<Character>();
    EXPECT_NE(hero, nullptr);
    const engine::Vector3 feet = hero ? hero->GetTransform()->Position() : engine::Vector3{};
    return engine::Bounds(feet + engine::Vector3{0.0f, 0.95f, 0.0f}, {0.9f, 1.9f, 0.9f});
}

// Every drawn mesh of the level being played, with its name.
std::vector<std::pair<std::string, engine::Bounds>> LevelMeshes(OffscreenGame& game) {
    std::vector<std::pair<std::string, engine::Bounds>> out;
    engine::GameObject* levels = game.Find("Levels");
    EXPECT_NE(levels, nullptr);
    if (!levels) return out;
    for (engine::MeshRenderer* r : levels->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::MeshFilter* f = r->GetComponent<engine::MeshFilter>();
        if (!f || !f->GetMesh()) continue;
        out.emplace_back(
            r->GetGameObject()->Name(),
            engine::gl::TransformBounds(engine::gl::WorldMatrix(*r->GetTransform()), f->GetMesh()->bounds));
    }
    return out;
}

TEST(WindowShape, AResizedWindowFramesTheLevelAgainAsAStartAtThatSizeDoes) {
    constexpr int TALL_W = 150, TALL_H = 900;  // the shape of a 300x1800 window
    float startedTallZ = 0.0f;
    {
        OffscreenGame game;
        game.Open("", "", TALL_W, TALL_H);
        game.RunUntil(0.0);
        startedTallZ = engine::Camera::Main()->GetTransform()->Position().z;
    }
    OffscreenGame game;
    game.Open("", "", 540, 960);
    game.RunUntil(0.0);
    SDL_SetWindowSize(game.Window().Window().Handle(), TALL_W, TALL_H);
    game.Window().FollowDrawableSize();  // what the windowed loop does on SDL's resize event
    ASSERT_EQ(engine::Screen::Width(), TALL_W);
    ASSERT_EQ(engine::Screen::Height(), TALL_H);
    game.RunUntil(engine::Time::Now() + 1.0 / 60.0);
    EXPECT_FLOAT_EQ(engine::Camera::Main()->GetTransform()->Position().z, startedTallZ);

    const PixelRect hero = OnScreen(game, HeroBox(game));
    EXPECT_TRUE(Inside(hero, TALL_W, TALL_H)) << "hero at x " << hero.x0 << ".." << hero.x1;
    engine::GameObject* flag = game.Find("Flag");
    ASSERT_NE(flag, nullptr) << "the first level has no flag";
    for (const auto& [name, box] : LevelMeshes(game)) {
        if (name != "Flag" && name != "Pole") continue;
        const PixelRect r = OnScreen(game, box);
        EXPECT_TRUE(Inside(r, TALL_W, TALL_H)) << name << " at x " << r.x0 << ".." << r.x1;
    }
}

// The heads-up screen's pictures and labels as they are drawn now (shown, not see-through).
std::vector<std::pair<std::string, PixelRect>> HeadsUpRects(OffscreenGame& game) {
    std::vector<std::pair<std::string, PixelRect>> out;
    SceneUI* ui = game.Scene().FindObjectOfType<SceneUI>();
    EXPECT_NE(ui, nullptr);
    if (!ui) return out;
    engine::GameObject* root = ui->GetGameObject();
    auto add = [&](const engine::Component* c, float alpha) {
        if (alpha <= 0.0f || engine::EffectiveAlpha(c->GetGameObject()) <= 0.0f) return;
        if (const auto* rect = c->GetComponent<engine::RectTransform>())
            out.emplace_back(c->GetGameObject()->Name(), ScreenRectOf(*rect));
    };
    for (engine::Image* i : root->GetComponentsInChildren<engine::Image>()) add(i, i->GetColor().a);
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) add(t, t->GetColor().a);
    return out;
}

// Every shipped level in a landscape window; the first also in portrait and in a wider landscape one.
TEST(WindowShape, TheHeadsUpScreenCoversNoneOfAnyLevelInPortraitOrLandscape) {
    struct Case {
        const char* level;
        int w, h;
    };
    std::vector<Case> cases = {{"01", 540, 960}, {"01", 1280, 600}};
    for (const char* level : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"})
        cases.push_back({level, 960, 540});
    for (const Case& s : cases) {
        SCOPED_TRACE(std::string(s.level) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
        OffscreenGame game;
        game.Open("", AssetPath(std::string("levels/") + s.level + ".json"), s.w, s.h);
        game.RunUntil(0.5);
        const auto hud = HeadsUpRects(game);
        ASSERT_GE(hud.size(), 4u) << "level label, cuts label, restart and vibration at least";
        std::vector<std::pair<std::string, PixelRect>> level{{"hero", OnScreen(game, HeroBox(game))}};
        for (const auto& [name, box] : LevelMeshes(game)) level.emplace_back(name, OnScreen(game, box));
        for (const auto& [hudName, hudRect] : hud) {
            for (const auto& [name, rect] : level) {
                EXPECT_FALSE(Overlap(hudRect, rect)) << hudName << " covers " << name;
            }
        }
    }
}

}  // namespace
}  // namespace rendergl
