// Frames of the game drawn through the offscreen driver, checked by pixel regions
// where the engine says things are (camera projections, UI rectangles), not by
// comparing whole pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "framework/events/AdsEventRecords.h"
#include "framework/events/GlobalEvents.h"
#include "game/cutting/SlicedObject.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "render_gl/OffscreenGame.h"

namespace rendergl {
namespace {

constexpr int W = 540, H = 960;  // the test scene's portrait screen, half the reference size

// The test scene's colours (data/scene.json).
constexpr engine::Color LABEL{1.0f, 0.125f, 0.5f, 1.0f};      // #ff2080
constexpr engine::Color TITLE{0.125f, 0.878f, 0.314f, 1.0f};  // #20e050

bool Orange(const engine::Color& c) {
    return c.r > 0.45f && c.r > c.g * 1.4f && c.g > c.b * 1.3f;
}  // the blocks, lit or shaded
bool ShirtBlue(const engine::Color& c) { return c.b > 0.35f && c.b > c.r * 2.0f && c.b > c.g * 1.4f; }
bool LabelPink(const engine::Color& c) { return Near(c, LABEL, 0.2f); }
bool TitleGreen(const engine::Color& c) { return Near(c, TITLE, 0.2f); }

engine::RectTransform& RectOf(OffscreenGame& game, const std::string& name) {
    engine::GameObject* go = game.Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<engine::RectTransform>();
}

// One line of a pointer script at a screen point.
std::string Event(double at, const char* type, const engine::Vector3& p) {
    std::ostringstream s;
    s << R"({"t": )" << at << R"(, "type": ")" << type << R"(", "x": )" << p.x << R"(, "y": )" << p.y << "}\n";
    return s.str();
}

TEST(FirstFrame, ShowsTheHeroTheBlocksAndTheLabelsWhereTheLayoutPutsThem) {
    OffscreenGame game;
    game.Open(DataPath("scene.json"), DataPath("levels/first.json"), W, H);
    game.RunUntil(0.0);  // the first frame: the level loads, the game screen shows
    const Picture p = game.Capture();
    p.SaveIfAsked("first-frame");

    // The hero: his shirt where his chest projects, the backdrop a step to his left.
    const engine::Vector3 feet = game.Find("Hero")->GetTransform()->Position();
    const engine::Vector3 chest = game.Project(feet + engine::Vector3{0.0f, 1.0f, 0.0f});
    EXPECT_GT(CountPixels(p, Around(chest, 2), ShirtBlue), 20) << "at " << chest.x << ", " << chest.y;
    EXPECT_EQ(CountPixels(p, Around(game.Project(feet + engine::Vector3{-1.2f, 1.0f, 0.0f}), 2), ShirtBlue), 0);

    // Both blocks, on their front faces; the ground between them is not orange.
    for (const char* name : {"BlockA", "BlockB"}) {
        const engine::Vector3 centre = game.Find(name)->GetTransform()->Position();
        const engine::Vector3 front = game.Project(centre + engine::Vector3{0.0f, 0.0f, -1.0f});
        EXPECT_EQ(CountPixels(p, Around(front, 3), Orange), 49) << name;
    }
    EXPECT_EQ(CountPixels(p, Around(game.Project({1.25f, 0.2f, -1.0f}), 3), Orange), 0);

    // The labels read what the game wrote and are drawn inside their rectangles.
    EXPECT_EQ(game.Find("LevelLabel")->GetComponent<engine::Text>()->GetText(), "LEVEL 1");
    EXPECT_EQ(game.Find("CutsLabel")->GetComponent<engine::Text>()->GetText(), "3/3");
    for (const char* name : {"LevelLabel", "CutsLabel"}) {
        const PixelRect r = ScreenRectOf(RectOf(game, name));
        const int ink = CountPixels(p, r, LabelPink);
        EXPECT_GT(ink, r.Area() / 25) << name << " holds too little text-coloured ink";
        EXPECT_LT(ink, r.Area() / 2) << name << " is a filled box, not text";
    }
    // Nothing label-coloured far from the labels (the sky below them).
    const PixelRect cuts = ScreenRectOf(RectOf(game, "CutsLabel"));
    const PixelRect below{cuts.x0, cuts.y0 - 2 * (cuts.y1 - cuts.y0), cuts.x1, cuts.y0 - (cuts.y1 - cuts.y0)};
    EXPECT_EQ(CountPixels(p, below, LabelPink), 0);
}

TEST(CutFrame, TheLineFollowsTheSwipeAndThePiecesComeApart) {
    OffscreenGame game;
    game.Open(DataPath("scene.json"), DataPath("levels/cut.json"), W, H);
    game.RunUntil(0.2);
    const engine::Vector3 top = game.Project({0.8f, 3.2f, 0.0f}), bottom = game.Project({0.8f, -0.3f, 0.0f});
    // Down above the beam at 0.3 s, dragged below it by 0.5 s, released at 0.7 s.
    game.SetPointerScript(Event(0.3, "down", top) + Event(0.5, "move", bottom) + Event(0.7, "up", bottom));
    const Picture whole = game.Capture();
    const engine::Vector3 rightPart = game.Project({1.5f, 1.5f, -1.0f});
    EXPECT_EQ(CountPixels(whole, Around(rightPart, 3), Orange), 49) << "the beam before the cut";

    // Held down mid-swipe: the cut line's bar (a rotated image) lies between the two points.
    game.RunUntil(0.55);
    const Picture drawing = game.Capture();
    drawing.SaveIfAsked("cut-drawing");
    const engine::Vector3 middle = (top + bottom) * 0.5f;
    auto white = [](const engine::Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
    EXPECT_GT(CountPixels(drawing, Around(middle, 4), white), 12) << "no bar at " << middle.x << ", " << middle.y;
    EXPECT_EQ(CountPixels(drawing, Around(middle + engine::Vector3{40.0f, 0.0f, 0.0f}, 4), white), 0);

    game.RunUntil(2.0);
    int pieces = 0;
    for (SlicedObject* s : game.Scene().FindObjectsOfType<SlicedObject>()) pieces += s->IsWhole ? 0 : 1;
    EXPECT_EQ(pieces, 2);
    const Picture cut = game.Capture();
    cut.SaveIfAsked("cut-apart");
    // The part over the pillar landed on it; the part beyond fell away: sky where it was,
    // and a gap of background along the cut between where the two parts would meet.
    EXPECT_EQ(CountPixels(cut, Around(game.Project({-0.4f, 0.5f, -1.0f}), 3), Orange), 49) << "the part on the pillar";
    EXPECT_EQ(CountPixels(cut, Around(rightPart, 3), Orange), 0) << "the fallen part is still drawn where the beam was";
    for (float y : {0.3f, 0.5f, 0.7f}) {
        EXPECT_EQ(CountPixels(cut, Around(game.Project({1.05f, y, -1.0f}), 2), Orange), 0) << "no gap at y " << y;
    }
}

TEST(CompletionFrame, TheScreenShowsAfterItsDelayAndNotBefore) {
    OffscreenGame game;
    game.Open(DataPath("scene.json"), DataPath("levels/win.json"), W, H);
    game.RunUntil(0.1);  // the hero started in the finish: won in the first physics steps
    const Picture early = game.Capture();
    game.RunUntil(0.5);  // still inside the 0.5 s delay
    const Picture waiting = game.Capture();
    waiting.SaveIfAsked("complete-waiting");
    // The pop-in overshoots to 1.25 times the size before it settles.
    const engine::Transform* screen = game.Find("CompleteScreen")->GetTransform();
    while (screen->LocalScale().x < 1.2f && engine::Time::Now() < 1.2) game.RunUntil(engine::Time::Now() + 0.001);
    ASSERT_GE(screen->LocalScale().x, 1.2f) << "no pop-in";
    const Picture popping = game.Capture();
    game.RunUntil(1.3);  // delay and pop-in (0.25 + 0.1 s) done
    const Picture shown = game.Capture();
    shown.SaveIfAsked("complete-shown");

    const PixelRect title = ScreenRectOf(RectOf(game, "Title"));
    ASSERT_GT(title.Area(), 1000);
    EXPECT_EQ(CountPixels(early, title, TitleGreen), 0);
    EXPECT_EQ(CountPixels(waiting, title, TitleGreen), 0);
    EXPECT_GT(CountPixels(shown, title, TitleGreen), title.Area() / 25);
    // Blown up about the screen's centre, the title reached above where it comes to rest.
    const PixelRect above{title.x0, title.y1, title.x1, title.y1 + (title.y1 - title.y0) / 2};
    EXPECT_GT(CountPixels(popping, above, TitleGreen), 50);
    EXPECT_EQ(CountPixels(shown, above, TitleGreen), 0);
    // Its button, tinted green, below the title; the game screen's labels are gone.
    const PixelRect next = ScreenRectOf(RectOf(game, "Next"));
    auto buttonGreen = [](const engine::Color& c) { return c.g > 0.6f && c.g > c.r * 1.3f && c.g > c.b * 1.3f; };
    EXPECT_GT(CountPixels(shown, next, buttonGreen), next.Area() / 3);
    EXPECT_EQ(CountPixels(shown, ScreenRectOf(RectOf(game, "LevelLabel")), LabelPink), 0);

    // The celebration's particles fly around their emitter while the screen waits.
    const engine::Vector3 emitter = game.Find("Celebration")->GetTransform()->Position();
    const engine::Vector3 a = game.Project(emitter + engine::Vector3{-2.5f, -2.5f, 0}),
                          b = game.Project(emitter + engine::Vector3{2.5f, 2.5f, 0});
    const PixelRect around{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)};
    auto yellow = [](const engine::Color& c) { return c.r > 0.7f && c.g > 0.6f && c.b < 0.5f; };
    EXPECT_GT(CountPixels(waiting, around, yellow), 20);
    EXPECT_EQ(CountPixels(early, around, yellow) > 0, true) << "the burst starts with the win";
}

TEST(SkyFrame, TheSkyTurnsWithItsMaterialsRotation) {
    OffscreenGame game;
    game.Open(DataPath("scene.json"), DataPath("levels/first.json"), W, H);
    game.RunUntil(0.0);
    const std::shared_ptr<engine::Material> sky = engine::Material::Get("sky");
    const PixelRect upper{0, H * 3 / 4, W, H};  // the top quarter: sky, behind the labels
    sky->SetFloat("_Rotation", 0.0f);
    const Picture a = game.Capture();
    const Picture again = game.Capture();
    sky->SetFloat("_Rotation", 40.0f);
    const Picture turned = game.Capture();
    sky->SetFloat("_Rotation", 360.0f);
    const Picture fullTurn = game.Capture();
    EXPECT_EQ(MeanDifference(a, again, upper), 0.0f);
    EXPECT_GT(MeanDifference(a, turned, upper), 0.01f) << "the clouds did not move";
    EXPECT_LT(MeanDifference(a, fullTurn, upper), 0.004f) << "a whole turn is not the same sky";
    // The sky's colour is the material's: bluish at the top of the picture.
    const engine::Color top = turned.At(W / 2, H - 2);
    EXPECT_GT(top.b, top.r + 0.15f);
}

TEST(AdFrame, TheLocalAdServiceVeilsTheGameWhileItsAdRuns) {
    OffscreenGame game;
    game.Open(DataPath("scene.json"), DataPath("levels/first.json"), W, H);
    game.RunUntil(0.1);
    const Picture before = game.Capture();
    GlobalEvents<Tallowmere::Scripts::Events::OnAdsInterstitialShow>::Call({});  // as the ads coordinator asks
    game.RunUntil(0.2);
    const Picture during = game.Capture();
    during.SaveIfAsked("ad-showing");
    game.RunUntil(1.3);  // the test scene's ad closes after 1 s
    const Picture after = game.Capture();

    const PixelRect all{0, 0, W, H};
    auto dark = [](const engine::Color& c) { return c.r + c.g + c.b < 0.45f; };
    EXPECT_GT(CountPixels(during, all, dark), all.Area() / 2) << "no veil over the game";
    EXPECT_LT(CountPixels(before, all, dark), all.Area() / 10);
    // The card in the middle, with its title in dark letters on it.
    const PixelRect card{W / 2 - 150, H / 2 - 20, W / 2 + 150, H / 2 + 40};
    auto cardWhite = [](const engine::Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    const int paper = CountPixels(during, card, cardWhite);
    EXPECT_GT(paper, card.Area() / 2);
    EXPECT_LT(paper, card.Area()) << "no title on the card";
    EXPECT_LT(MeanDifference(before, after, all), 0.02f) << "the veil stays after the ad closed";
}

}  // namespace
}  // namespace rendergl
