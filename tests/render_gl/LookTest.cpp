// The shipped look, measured on drawn frames: the heads-up labels stand out from every
// backdrop, the end-of-level screens leave the hero in view, a nine-slice panel keeps
// its corners whatever its size, the next level opens out of the old picture, and every
// surface pattern draws a look of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "game/actors/Character.h"
#include "game/ui/BackgroundUnit.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlMath.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "render_gl/OffscreenGame.h"
#include "support/TempDir.h"

namespace rendergl {
namespace {

constexpr int W = 540, H = 960;

// WCAG relative luminance of an sRGB colour.
float Luminance(const engine::Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float ContrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The contrast of a label's letters with what they are drawn over, on the picture: the
// letters are the pixels in the label's colour, the backing the median of the pixels in
// its rectangle that are clearly not letters (edges and the letters' shadow left out).
float LabelContrast(const Picture& p, const PixelRect& r, const engine::Color& ink, int& inkPixels) {
    std::vector<float> backing;
    double inkSum = 0;
    inkPixels = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const engine::Color c = p.At(x, y);
            if (Near(c, ink, 0.1f)) {
                inkSum += Luminance(c);
                ++inkPixels;
            } else if (!Near(c, ink, 0.4f)) {
                backing.push_back(Luminance(c));
            }
        }
    }
    if (inkPixels == 0 || backing.empty()) return 0.0f;
    std::nth_element(backing.begin(), backing.begin() + static_cast<long>(backing.size() / 2), backing.end());
    return ContrastRatio(static_cast<float>(inkSum / inkPixels), backing[backing.size() / 2]);
}

const engine::Text* TextNamed(OffscreenGame& game, const std::string& name) {
    engine::GameObject* go = game.Find(name);
    return go ? go->GetComponent<engine::Text>() : nullptr;
}

// Every backdrop (the first four levels show one each): "LEVEL N" and the cuts counter
// read at 3:1 or more against what they are drawn over.
TEST(Look, TheHeadsUpLabelsStandOutFromEveryBackdrop) {
    for (const char* level : {"01", "02", "03", "04"}) {
        SCOPED_TRACE(level);
        OffscreenGame game;
        game.Open("", AssetPath(std::string("levels/") + level + ".json"), W, H);
        game.RunUntil(0.3);
        const Picture p = game.Capture();
        p.SaveIfAsked(std::string("hud-") + level);
        std::string backdrop;
        for (BackgroundUnit* unit : game.Scene().FindObjectsOfType<BackgroundUnit>())
            backdrop = unit->GetGameObject()->Name();
        for (const char* name : {"LevelLabel", "CutsLabel"}) {
            const engine::Text* label = TextNamed(game, name);
            ASSERT_NE(label, nullptr) << name;
            const PixelRect r = ScreenRectOf(*label->GetGameObject()->GetComponent<engine::RectTransform>());
            int ink = 0;
            const float ratio = LabelContrast(p, r, label->GetColor(), ink);
            EXPECT_GT(ink, r.Area() / 40) << name << " \"" << label->GetText() << "\": too few letter pixels";
            EXPECT_GE(ratio, 3.0f) << name << " \"" << label->GetText() << "\" over the " << backdrop << " backdrop";
        }
        EXPECT_EQ(TextNamed(game, "LevelLabel")->GetText(), "LEVEL 1");
    }
}

// The screen rectangle of a world box (its eight corners projected).
PixelRect OnScreen(OffscreenGame& game, const engine::Bounds& box) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 p =
            game.Project({(i & 1) ? box.Max().x : box.Min().x, (i & 2) ? box.Max().y : box.Min().y,
                          (i & 4) ? box.Max().z : box.Min().z});
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The shown elements (images and labels) of a screen object, with their rectangles.
std::vector<std::pair<std::string, PixelRect>> ElementsOf(engine::GameObject* screen) {
    std::vector<std::pair<std::string, PixelRect>> out;
    for (const engine::RectTransform* r : screen->GetComponentsInChildren<engine::RectTransform>()) {
        const engine::GameObject* go = r->GetGameObject();
        if (go == screen || !(go->GetComponent<engine::Image>() || go->GetComponent<engine::Text>())) continue;
        out.emplace_back(go->Name(), ScreenRectOf(*r));
    }
    return out;
}

// After a win, and after a loss, the screen that comes up leaves the hero (and the finish he
// celebrates at, with its burst above it) in view.
TEST(Look, TheEndOfLevelScreensLeaveTheHeroInView) {
    struct Case {
        const char* level;
        const char* input;
        const char* screen;
        double at;  // the screen settled
    };
    for (const Case& c : {Case{"01", "solution", "CompleteScreen", 5.0}, Case{"07", "solution", "CompleteScreen", 6.0},
                          Case{"05", "wrong", "LosingScreen", 5.0}}) {
        SCOPED_TRACE(std::string(c.level) + " " + c.input);
        OffscreenGame game;
        game.Open("", AssetPath(std::string("levels/") + c.level + ".json"), W, H);
        std::ifstream in(AssetPath(std::string("levels/") + c.level + "." + c.input + ".jsonl"));
        game.SetPointerScript(std::string(std::istreambuf_iterator<char>(in), {}));
        game.RunUntil(c.at);
        const Picture p = game.Capture();
        p.SaveIfAsked(std::string("end-") + c.level);
        engine::GameObject* screen = game.Find(c.screen);
        ASSERT_NE(screen, nullptr);
        ASSERT_NEAR(screen->GetTransform()->LocalScale().x, 1.0f, 1e-3f) << "the screen has not popped in yet";
        Character* hero = game.Scene().FindObjectOfType<Character>();
        ASSERT_NE(hero, nullptr);
        const engine::Vector3 feet = hero->GetTransform()->Position();
        std::vector<std::pair<std::string, PixelRect>> keep{
            {"hero", OnScreen(game, engine::Bounds(feet + engine::Vector3{0, 0.95f, 0}, {0.9f, 1.9f, 0.9f}))}};
        if (engine::GameObject* finish = game.Find("Finish")) {
            const engine::Vector3 f = finish->GetTransform()->Position();
            keep.emplace_back("celebration",
                              OnScreen(game, engine::Bounds(f + engine::Vector3{0, 1.2f, 0}, {1.6f, 2.4f, 0.2f})));
        }
        for (const auto& [name, rect] : ElementsOf(screen)) {
            for (const auto& [what, where] : keep) EXPECT_FALSE(Overlap(rect, where)) << name << " covers the " << what;
        }
    }
}

// A sliced card keeps its rounded corners' size in pixels when it is stretched: the clear
// pixels in a corner square are as many on a wide card as on a square one.
TEST(Look, ANineSlicePanelKeepsItsCornersWhenStretched) {
    engine::testing::TempDir dir;
    const std::string scene = dir / "slice.json";
    std::ofstream(scene) << R"({ "objects": [
      { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera", "fields": { "isMain": true } } ] },
      { "name": "UI", "components": [ { "type": "Canvas", "fields": { "referenceResolution": [540, 960] } } ],
        "children": [
          { "name": "Square", "components": [
              { "type": "RectTransform", "fields": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                  "anchoredPosition": [0, 250], "sizeDelta": [160, 160] } },
              { "type": "Image", "fields": { "sprite": "sprites/card.png", "color": "#000000", "slice": 48,
                  "sliceScale": 0.5 } } ] },
          { "name": "Wide", "components": [
              { "type": "RectTransform", "fields": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                  "anchoredPosition": [0, -150], "sizeDelta": [480, 160] } },
              { "type": "Image", "fields": { "sprite": "sprites/card.png", "color": "#000000", "slice": 48,
                  "sliceScale": 0.5 } } ] } ] } ] })";
    OffscreenGame game;
    game.Open(scene, "", W, H);
    game.RunUntil(0.0);
    const Picture p = game.Capture();
    p.SaveIfAsked("nine-slice");
    auto clearInCorner = [&](const char* name) {
        const PixelRect r = ScreenRectOf(*game.Find(name)->GetComponent<engine::RectTransform>());
        const PixelRect corner{r.x0, r.y1 - 20, r.x0 + 20, r.y1};  // the upper-left corner, 20 pixels square
        return CountPixels(p, corner, [](const engine::Color& c) { return c.r + c.g + c.b > 0.6f; });
    };
    const int square = clearInCorner("Square"), wide = clearInCorner("Wide");
    EXPECT_GT(square, 20) << "no rounded corner to measure";
    EXPECT_NEAR(wide, square, 6) << "the wide card's corner was stretched";
    // And the middle of the wide card's left edge is solid (a stretched picture would be as well,
    // but a border wider than the card would not).
    const PixelRect wideRect = ScreenRectOf(*game.Find("Wide")->GetComponent<engine::RectTransform>());
    const int midY = (wideRect.y0 + wideRect.y1) / 2;
    EXPECT_EQ(CountPixels(p, PixelRect{wideRect.x0 + 4, midY - 2, wideRect.x0 + 8, midY + 2},
                          [](const engine::Color& c) { return c.r + c.g + c.b < 0.1f; }),
              16);
}

// The completion screen's button loads the next level at once, and the new level opens out of
// the old picture: the frame drawn while the finger is on the button is kept; just after the
// release the screen's corners still show it while its middle shows the new level; a moment
// later the old picture is gone.
TEST(Look, TheNextLevelOpensOutOfTheOldPicture) {
    OffscreenGame game;
    game.Open("", "", W, H);
    std::ifstream in(AssetPath("levels/01.solution.jsonl"));
    game.SetPointerScript(std::string(std::istreambuf_iterator<char>(in), {}));
    game.RunUntil(5.0);  // won, the completion screen up
    engine::GameObject* next = game.Find("Next");
    ASSERT_NE(next, nullptr);
    const PixelRect button = ScreenRectOf(*next->GetComponent<engine::RectTransform>());
    const double press = engine::Time::Now() + 0.1, release = press + 0.1;
    const std::string at = R"(, "x": )" + std::to_string((button.x0 + button.x1) / 2) + R"(, "y": )" +
                           std::to_string((button.y0 + button.y1) / 2) + "}\n";
    game.SetPointerScript(R"({"t": )" + std::to_string(press) + R"(, "type": "down")" + at + R"({"t": )" +
                          std::to_string(release) + R"(, "type": "up")" + at);
    game.RunUntil(press + 0.05);
    const Picture old = game.Capture();  // drawn with the finger down: kept
    game.RunUntil(release + 0.05);
    const Picture opening = game.Capture();
    opening.SaveIfAsked("transition-opening");
    game.RunUntil(release + 1.0);
    const Picture opened = game.Capture();
    opened.SaveIfAsked("transition-opened");

    const PixelRect corner{0, H - 40, 40, H}, middle{W / 2 - 30, H / 2 - 30, W / 2 + 30, H / 2 + 30};  // upper left
    EXPECT_LT(MeanDifference(opening, old, corner), 0.01f) << "the corner should still show the old picture";
    EXPECT_GT(MeanDifference(opening, opened, corner), 0.01f) << "the corner should change once the new level is open";
    EXPECT_LT(MeanDifference(opening, opened, middle), 0.02f) << "the middle should already show the new level";
}

// One box in one place, drawn in each surface pattern in turn (the same colours): every pattern
// looks unlike every other, those that share a lit program among them.
TEST(Look, EverySurfacePatternDrawsALookOfItsOwn) {
    const char* const patterns[] = {"plain",   "wood",     "planks", "stone", "ground", "brick",
                                    "plaster", "shingles", "leaves", "water", "metal"};
    OffscreenGame game;
    game.Open(DataPath("patterns.json"), "", W, H);
    for (const char* pattern : patterns) game.Find(std::string("Box.") + pattern)->SetActive(false);
    std::vector<Picture> pictures;
    for (const char* pattern : patterns) {
        engine::GameObject* box = game.Find(std::string("Box.") + pattern);
        box->SetActive(true);
        game.RunUntil(engine::Time::Now() + 0.02);
        pictures.push_back(game.Capture());
        pictures.back().SaveIfAsked(std::string("pattern-") + pattern);
        box->SetActive(false);
    }
    const engine::Vector3 centre = game.Project(engine::Vector3::Zero());
    const PixelRect box = Around(centre, 60);  // inside the box's two sides
    for (size_t a = 0; a < pictures.size(); ++a) {
        EXPECT_GT(CountPixels(pictures[a], box, [](const engine::Color& c) { return c.r > c.b; }), box.Area() / 2)
            << patterns[a] << ": the box should fill the middle";
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT(MeanDifference(pictures[a], pictures[b], box), 0.01f) << patterns[a] << " and " << patterns[b];
    }
}

}  // namespace
}  // namespace rendergl
