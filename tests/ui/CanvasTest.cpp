#include <cmath>

#include "UiTestHelpers.h"

using namespace engine;
using uitest::ExpectCorners;
using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::UiTest;

namespace {

struct ScaleCase {
    const char* name;
    int width, height;  // screen pixels
    float match;        // matchWidthOrHeight
    float expected;     // scale factor
    ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
    bool followsOrientation = false;  // referenceFollowsOrientation
};

}  // namespace

TEST_F(UiTest, ScaleFactorFollowsTheScreenFromTheReferenceResolution) {
    const ScaleCase cases[] = {
        {"the reference screen", 1080, 1920, 0.0f, 1.0f},
        {"half the reference", 540, 960, 0.5f, 0.5f},
        {"twice the reference", 2160, 3840, 1.0f, 2.0f},
        {"wider screen, width matched", 1440, 1920, 0.0f, 1440.0f / 1080.0f},
        {"wider screen, height matched", 1440, 1920, 1.0f, 1.0f},
        {"wider screen, log-space blend", 1440, 1920, 0.5f, std::sqrt(1440.0f / 1080.0f)},
        {"taller phone, blend", 1080, 2400, 0.5f, std::sqrt(2400.0f / 1920.0f)},
        {"landscape, blend cancels", 1920, 1080, 0.5f, 1.0f},
        {"landscape, width matched", 1920, 1080, 0.0f, 1920.0f / 1080.0f},
        {"match outside 0..1 is clamped", 1440, 1920, 3.0f, 1.0f},
        {"expand, portrait phone: as the width", 1080, 2400, 0.0f, 1.0f, ScreenMatchMode::Expand},
        {"expand, landscape: the height, so the layout fits", 1920, 1080, 0.0f, 1080.0f / 1920.0f,
         ScreenMatchMode::Expand},
        {"expand ignores the blend", 1440, 1920, 1.0f, 1.0f, ScreenMatchMode::Expand},
        {"shrink, landscape: the width, so the layout covers", 1920, 1080, 1.0f, 1920.0f / 1080.0f,
         ScreenMatchMode::Shrink},
        {"shrink, taller phone: the height", 1080, 2400, 0.0f, 2400.0f / 1920.0f, ScreenMatchMode::Shrink},
        // The reference turning with the screen: a portrait screen sees the reference as it is,
        // a landscape one its sides swapped (1920 x 1080), a square one as it is.
        {"turning reference, portrait: unchanged", 1080, 2400, 0.0f, 1.0f, ScreenMatchMode::Expand, true},
        {"turning reference, landscape phone: the portrait size", 2532, 1170, 0.0f, 1170.0f / 1080.0f,
         ScreenMatchMode::Expand, true},
        {"turning reference, landscape, width matched", 1920, 1080, 0.0f, 1.0f, ScreenMatchMode::MatchWidthOrHeight,
         true},
        {"turning reference, square screen", 1000, 1000, 0.0f, 1000.0f / 1920.0f, ScreenMatchMode::Expand, true},
    };
    Canvas* canvas = MakeCanvas(scene);
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.width, c.height);
        canvas->SetMatchMode(c.mode);
        canvas->SetReferenceFollowsOrientation(c.followsOrientation);
        canvas->SetMatchWidthOrHeight(c.match);  // lays out again at once
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f);
        EXPECT_NEAR(canvas->ScaleFactorFor({float(c.width), float(c.height)}), c.expected, 1e-5f);
        // The canvas object sits at the screen centre, scaled by the factor; its rectangle
        // is the screen in canvas units.
        const Transform* t = canvas->GetTransform();
        EXPECT_NEAR(t->Position().x, static_cast<float>(c.width) / 2.0f, 1e-3f);
        EXPECT_NEAR(t->Position().y, static_cast<float>(c.height) / 2.0f, 1e-3f);
        EXPECT_NEAR(t->LossyScale().x, c.expected, 1e-5f);
        EXPECT_NEAR(canvas->LocalRect().size.x * c.expected, float(c.width), 1e-2f);
        EXPECT_NEAR(canvas->LocalRect().size.y * c.expected, float(c.height), 1e-2f);
    }
    EXPECT_EQ(canvas->ScaleFactorFor({0, 1920}), 1.0f);  // no screen yet
}

TEST_F(UiTest, ACustomReferenceResolutionAndADefaultCanvas) {
    Canvas* canvas = MakeCanvas(scene);
    EXPECT_EQ(canvas->ReferenceResolution(), Vector2(1080, 1920));
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
    // Both ratios become 2 (1080 / 540 and 1920 / 960), so the result does not depend on the match
    // value.
    canvas->SetReferenceResolution({540, 960});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    const RectTransform* dot = MakeElement(scene, "Dot", canvas->GetTransform(), {10, 0}, {5, 5});
    // The canvas centre is at pixel 540, and the offset of 10 units counts double at scale 2,
    // which gives 560.
    EXPECT_FLOAT_EQ(dot->GetTransform()->Position().x, 540 + 2 * 10);
}

// A screen change reaches the layout at the next frame's input step: anchored elements
// keep their offsets from their anchors, direct writes included.
TEST_F(UiTest, TheLayoutFollowsANewScreenAtTheNextFrame) {
    Canvas* canvas = MakeCanvas(scene);
    Transform* root = canvas->GetTransform();
    RectTransform* corner = MakeElement(scene, "Corner", root, {}, {100, 50});
    // Anchor and pivot are both the top right corner, so the offset (-20, -30) places that corner
    // at (1060, 1890) on a 1080 x 1920 screen; the size of 100 x 50 then puts the lower left at
    // (960, 1840).
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-20, -30});
    RectTransform* hand = MakeElement(scene, "Hand", root, {}, {80, 80});
    // Anchored to the lower left corner, so at scale 1 its anchored position equals its pixel
    // position.
    hand->SetAnchors({0, 0}, {0, 0});
    RectTransform* label = MakeElement(scene, "Label", root, {}, {200, 40});
    label->SetAnchors({0.5f, 1}, {0.5f, 1});
    // With anchors at opposite corners the size is relative to the parent: -40 makes the panel 40
    // units smaller than the canvas each way, a margin of 20 on every side.
    RectTransform* panel = MakeElement(scene, "Panel", root, {}, {-40, -40});
    panel->SetAnchors({0, 0}, {1, 1});
    scene.RunFrame(1 / 60.0f);
    ExpectCorners(*corner, {960, 1840}, {1060, 1890});
    hand->GetTransform()->SetPosition({300, 400, 0});  // placed in pixels, as the tutorial hand is
    label->GetTransform()->SetPosition({540, 1800, 0});
    // A position written straight to the transform must be turned back into an offset from the
    // anchor, because that offset is what the next layout keeps. The label's anchor is at (540,
    // 1920), so y 1800 reads as -120.
    EXPECT_EQ(hand->AnchoredPosition(), Vector2(300, 400));
    EXPECT_EQ(label->AnchoredPosition(), Vector2(0, -120));

    Screen::SetSize(1080, 2400);                               // taller phone; width matched: scale stays 1
    EXPECT_EQ(corner->GetTransform()->Position().y, 1890.0f);  // not before the next frame
    scene.RunFrame(1 / 60.0f);
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
    // The top edge rose from 1920 to 2400, so what hangs from it moves up by 480: the corner from
    // 1890 to 2370, the label from 1800 to 2280. The hand, anchored at the bottom, stays.
    ExpectCorners(*corner, {960, 2320}, {1060, 2370});
    EXPECT_EQ(hand->GetTransform()->Position(), Vector3(300, 400, 0));
    EXPECT_EQ(label->GetTransform()->Position(), Vector3(540, 2280, 0));
    ExpectCorners(*panel, {20, 20}, {1060, 2380});
    EXPECT_EQ(panel->Size(), Vector2(1040, 2360));

    Screen::SetSize(540, 1200);  // half the width: scale 0.5, the canvas is 1080 x 2400 units again
    scene.RunFrame(1 / 60.0f);
    EXPECT_EQ(canvas->ScaleFactor(), 0.5f);
    // The layout in units is the same as before, so each pixel value is half the previous one:
    // 2320 becomes 1160 and 2370 becomes 1185.
    ExpectCorners(*corner, {480, 1160}, {530, 1185});
    EXPECT_EQ(hand->GetTransform()->Position(), Vector3(150, 200, 0));
}

TEST_F(UiTest, CanvasOfFindsTheNearestCanvasUntilTheElementIsTornDown) {
    Canvas* canvas = MakeCanvas(scene);
    RectTransform* panel = MakeElement(scene, "Panel", canvas->GetTransform(), {}, {500, 500});
    // A canvas on an element inside another canvas is a nested one: it answers CanvasOf for what
    // lies below it, but it is not a root.
    Canvas* inner = panel->GetGameObject()->AddComponent<Canvas>();
    RectTransform* image = MakeElement(scene, "Image", panel->GetTransform(), {100, 0}, {10, 10});
    // The search starts at the object itself, so a canvas finds itself and not one above it.
    EXPECT_EQ(CanvasOf(canvas), canvas);
    EXPECT_EQ(CanvasOf(image), inner);
    EXPECT_FALSE(inner->IsRoot());
    EXPECT_EQ(inner->RootCanvas(), canvas);
    // A nested canvas is an ordinary element of the outer tree and shares its scale.
    Screen::SetSize(2160, 3840);
    scene.RunFrame(1 / 60.0f);
    EXPECT_EQ(inner->ScaleFactor(), 2.0f);
    // The panel sits at the screen centre (1080, 1920), and the image's offset of 100 units
    // becomes 200 pixels at scale 2.
    EXPECT_EQ(image->GetTransform()->Position(), Vector3(1080 + 200, 1920, 0));

    GameObject* loose = scene.CreateGameObject("Loose");
    EXPECT_EQ(CanvasOf(loose->GetTransform()), nullptr);
    EXPECT_EQ(CanvasOf(nullptr), nullptr);
    // Only the panel is destroyed here; the image is affected as its child, while the outer canvas
    // must still be found.
    scene.Destroy(panel->GetGameObject());
    EXPECT_EQ(CanvasOf(image), nullptr);  // marked with its parent: torn down already in this frame
    EXPECT_EQ(CanvasOf(canvas), canvas);
}

TEST_F(UiTest, ACanvasUnderAMovedWorldObjectStaysOnTheScreen) {
    GameObject* level = scene.CreateGameObject("Level");
    // Position, rotation and scale are all changed, so a canvas that inherited any of them from
    // its parent would put the hand at the wrong pixels.
    level->GetTransform()->SetPosition({-7, 3, 12});
    level->GetTransform()->SetEulerAngles({0, 90, 0});
    level->GetTransform()->SetLocalScale({2, 2, 2});
    Screen::SetSize(2160, 3840);
    Canvas* canvas = MakeCanvas(scene, "TutorialCanvas", level->GetTransform());
    const RectTransform* hand = MakeElement(scene, "Hand", canvas->GetTransform(), {100, 50}, {10, 10});
    const Vector3 p = hand->GetTransform()->Position();
    // Scale 2 about the centre (1080, 1920): the offset (100, 50) becomes (200, 100) pixels, with
    // nothing added by the level.
    EXPECT_NEAR(p.x, 1080 + 200, 1e-2f);
    EXPECT_NEAR(p.y, 1920 + 100, 1e-2f);
    level->GetTransform()->SetPosition({5, 5, 5});  // the level moves: the canvas is put back at the next frame
    scene.RunFrame(1 / 60.0f);
    EXPECT_NEAR(hand->GetTransform()->Position().x, 1080 + 200, 1e-2f);
    EXPECT_NEAR(hand->GetTransform()->Position().y, 1920 + 100, 1e-2f);
}
