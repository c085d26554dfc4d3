#include "UiTestHelpers.h"

#include "platform/core/Mathf.h"

using namespace engine;
using uitest::ExpectCorners;
using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::UiTest;

namespace {

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vector2 size;                   // expected rectangle size, canvas units
    Vector2 lowerLeft, upperRight;  // expected corners, screen pixels
};

}  // namespace

// On the reference screen (scale 1) and on a screen twice as large (scale 2), where
// every pixel figure doubles.
TEST_F(UiTest, AnchorsPivotAndSizePlaceTheRectangle) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {200, 100}, {10, 20}, {210, 120}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -20}, {200, 100}, {870, 1800}, {1070, 1900}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -40},
         {0, 0},
         {1040, 1880},
         {20, 20},
         {1060, 1900}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 0}, {1080, 150}, {0, 0}, {1080, 150}},
        {"stretched bar, pivot lower-left",
         {0, 0},
         {1, 0},
         {0, 0},
         {-100, 50},
         {30, 5},
         {980, 50},
         {30, 5},
         {1010, 55}},
        {"bar pivot at its left middle",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0.5f},
         {300, 20},
         {0, 0},
         {300, 20},
         {540, 950},
         {840, 970}},
    };
    for (int scale = 1; scale <= 2; ++scale) {
        Screen::SetSize(1080 * scale, 1920 * scale);
        Scene s;
        Canvas* canvas = MakeCanvas(s);
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            RectTransform* r = MakeElement(s, c.name, canvas->GetTransform(), {}, c.sizeDelta);
            r->SetAnchors(c.anchorMin, c.anchorMax);
            r->SetPivot(c.pivot);
            r->SetAnchoredPosition(c.anchoredPosition);
            EXPECT_EQ(r->Size(), c.size);
            ExpectCorners(*r, c.lowerLeft * float(scale), c.upperRight * float(scale));
            EXPECT_EQ(r->AnchoredPosition(), c.anchoredPosition);
        }
    }
}

TEST_F(UiTest, ChildrenAreLaidOutAgainstTheirParentsRectangle) {
    Screen::SetSize(2160, 3840);
    Canvas* canvas = MakeCanvas(scene);
    RectTransform* panel = MakeElement(scene, "Panel", canvas->GetTransform(), {}, {-100, -100});
    panel->SetAnchors({0, 0}, {1, 1});
    RectTransform* badge = MakeElement(scene, "Badge", panel->GetTransform(), {}, {200, 100});
    badge->SetAnchors({1, 0}, {1, 0});
    badge->SetPivot({1, 0});
    badge->SetAnchoredPosition({-10, 10});
    ExpectCorners(*panel, {100, 100}, {2060, 3740});
    ExpectCorners(*badge, {2040 - 400, 120}, {2040, 320});
    RectTransform* fill = MakeElement(scene, "Fill", panel->GetTransform(), {}, {0, 0});
    fill->SetAnchors({0, 0}, {0.5f, 1});
    EXPECT_EQ(fill->Size(), Vector2(490, 1820));
    ExpectCorners(*fill, {100, 100}, {1080, 3740});
    fill->SetSize({100, 100});  // a size under stretched anchors becomes a sizeDelta against them
    EXPECT_EQ(fill->SizeDelta(), Vector2(100 - 490, 100 - 1820));
    EXPECT_EQ(fill->Size(), Vector2(100, 100));
}

// The Transform stays the pivot: a new pivot, size or direct write moves nothing else;
// new anchors keep the anchoredPosition.
TEST_F(UiTest, PivotAndSizeKeepThePivotPointAnchorsKeepTheOffset) {
    Canvas* canvas = MakeCanvas(scene);
    RectTransform* r = MakeElement(scene, "Bar", canvas->GetTransform(), {100, 0}, {200, 20});
    r->SetPivot({0, 0.5f});
    EXPECT_EQ(r->GetTransform()->Position(), Vector3(640, 960, 0));
    ExpectCorners(*r, {640, 950}, {840, 970});
    r->SetSizeDelta({50, 10});
    EXPECT_EQ(r->GetTransform()->Position(), Vector3(640, 960, 0));
    r->GetTransform()->SetPosition({100, 100, 7});
    ExpectCorners(*r, {100, 95}, {150, 105});
    EXPECT_EQ(r->AnchoredPosition(), Vector2(100 - 540, 100 - 960));
    scene.RunFrame(1 / 60.0f);  // no screen change: the direct write stays
    EXPECT_EQ(r->GetTransform()->Position(), Vector3(100, 100, 7));
    r->SetAnchors({0, 0}, {0, 0});  // same offset, now from the lower-left corner
    EXPECT_EQ(r->GetTransform()->Position(), Vector3(100 - 540, 100 - 960, 7));
}

TEST_F(UiTest, HitTestFollowsRotationAndScale) {
    Canvas* canvas = MakeCanvas(scene);
    RectTransform* r = MakeElement(scene, "Card", canvas->GetTransform(), {}, {400, 100});
    r->GetTransform()->SetLocalEulerAngles({0, 0, 45});
    const float d = 150 * std::sqrt(0.5f);
    EXPECT_TRUE(r->ContainsScreenPoint({540, 960}));
    EXPECT_TRUE(r->ContainsScreenPoint({540 + d, 960 + d}));  // along the turned long side
    EXPECT_FALSE(r->ContainsScreenPoint({540 + 150, 960}));   // inside the unturned rectangle only
    EXPECT_FALSE(r->ContainsScreenPoint({740, 1010}));        // the unturned corner
    EXPECT_TRUE(r->ContainsScreenPoint({540 - d, 960 - d}));

    // The cut line's bar: pivot at its left middle, turned 90 degrees, it points up.
    RectTransform* bar = MakeElement(scene, "Bar", canvas->GetTransform(), {}, {200, 10});
    bar->SetPivot({0, 0.5f});
    bar->GetTransform()->SetPosition({100, 100, 0});
    bar->GetTransform()->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::Forward()));
    EXPECT_TRUE(bar->ContainsScreenPoint({100, 250}));
    EXPECT_TRUE(bar->ContainsScreenPoint({103, 299}));
    EXPECT_FALSE(bar->ContainsScreenPoint({250, 100}));
    EXPECT_FALSE(bar->ContainsScreenPoint({100, 50}));

    // Scale (the tutorial hand shrinks to 0.75) shrinks the hit area about the pivot.
    RectTransform* hand = MakeElement(scene, "Hand", canvas->GetTransform(), {0, -500}, {100, 100});
    EXPECT_TRUE(hand->ContainsScreenPoint({540 + 45, 460}));
    hand->GetTransform()->SetLocalScale({0.75f, 0.75f, 0.75f});
    EXPECT_FALSE(hand->ContainsScreenPoint({540 + 45, 460}));
    EXPECT_TRUE(hand->ContainsScreenPoint({540 + 37, 460}));

    // Nothing to hit: seen edge-on, or of no size.
    r->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(r->ContainsScreenPoint({540, 960}));
    RectTransform* dot = MakeElement(scene, "Dot", canvas->GetTransform(), {}, {0, 0});
    EXPECT_FALSE(dot->ContainsScreenPoint({540, 960}));
}

TEST_F(UiTest, ACopyKeepsWhereTheOriginalIs) {
    Canvas* canvas = MakeCanvas(scene);
    RectTransform* r = MakeElement(scene, "Marker", canvas->GetTransform(), {10, 10}, {30, 30});
    r->GetTransform()->SetPosition({123, 456, 0});
    GameObject* copy = scene.Instantiate(*r->GetGameObject(), canvas->GetTransform());
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(123, 456, 0));
    EXPECT_EQ(copy->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(123 - 540, 456 - 960));
    EXPECT_EQ(copy->GetComponent<RectTransform>()->SizeDelta(), Vector2(30, 30));
}

// The cut line's bar, placed as the game does it: size in canvas units (pixels / scale
// factor), pivot at its left middle, world position in pixels, turned about z.
TEST_F(UiTest, ABarPlacedInPixelsSpansTheSwipeOnAScaledCanvas) {
    Screen::SetSize(2160, 3840);
    Canvas* canvas = MakeCanvas(scene);
    RectTransform* bar = MakeElement(scene, "Bar", canvas->GetTransform(), {}, {});
    const Vector2 a{100, 100}, b{100, 300};  // straight up
    bar->SetSize({(b - a).Magnitude() / canvas->ScaleFactor(), 8});
    bar->SetPivot({0, 0.5f});
    bar->GetTransform()->SetPosition({a.x, a.y, 0});
    bar->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(bar->Size(), Vector2(100, 8));
    const auto c = bar->WorldCorners();
    EXPECT_NEAR(c[0].x, 108, 1e-3f);  // lower-left of the bar's own frame: right of the line, at its start
    EXPECT_NEAR(c[0].y, 100, 1e-3f);
    EXPECT_NEAR(c[2].x, 92, 1e-3f);
    EXPECT_NEAR(c[2].y, 300, 1e-3f);
    // What it covers on the screen, turned as it is: x 92 .. 108, y 100 .. 300.
    const Rect covered = bar->WorldBounds();
    EXPECT_NEAR(covered.min.x, 92, 1e-3f);
    EXPECT_NEAR(covered.min.y, 100, 1e-3f);
    EXPECT_NEAR(covered.size.x, 16, 1e-3f);
    EXPECT_NEAR(covered.size.y, 200, 1e-3f);
    EXPECT_TRUE(bar->ContainsScreenPoint({100, 299}));
    EXPECT_FALSE(bar->ContainsScreenPoint({100, 301}));
}
