/*
 * Loads scene descriptions through a SceneLoader into the fixture's scene, then checks the
 * resulting objects, their layout and the error text. The first test reads files under DATA and
 * instantiates a template beneath a loaded panel; the other two pass JSON text built in place.
 * Expected corners are screen pixels, so at scale 2 each canvas unit counts double. Objects stay
 * in the scene between loads within a test, while googletest gives each test a fresh fixture.
 */
#include "UiTestHelpers.h"

#include "platform/scene/SceneFile.h"
#include "platform/ui/CanvasGroup.h"

using namespace engine;
using uitest::ExpectCorners;
using uitest::UiTest;

namespace {
const std::string DATA = CUTPATH_TEST_DATA_DIR;
}

// Screen 1080 x 1920 against a reference of 540 x 960: scale 2 whatever the match.
TEST_F(UiTest, SceneFilesPlaceCanvasesAndRectangles) {
    SceneLoader loader(scene, DATA);
    std::string error;
    // Stops the test on failure, because the lookups below dereference their results unchecked.
    ASSERT_TRUE(loader.LoadFile(DATA + "/screen.json", error)) << error;
    auto* canvas = scene.FindByPath("Canvas")->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->ReferenceResolution(), Vector2(540, 960));
    EXPECT_EQ(canvas->MatchWidthOrHeight(), 0.5f);
    EXPECT_EQ(canvas->SortingOrder(), 2);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);

    auto* panel = scene.FindByPath("Canvas/Panel")->GetComponent<RectTransform>();
    ExpectCorners(*panel, {20, 20}, {1060, 1900});
    auto* button = scene.FindByPath("Canvas/Panel/Button")->GetComponent<RectTransform>();
    ExpectCorners(*button, {1050 - 200, 30}, {1050, 110});
    EXPECT_FALSE(button->GetGameObject()->GetComponent<Image>()->RaycastTarget());
    EXPECT_FLOAT_EQ(EffectiveAlpha(button->GetGameObject()), 0.5f);
    EXPECT_FALSE(IsInteractable(button->GetGameObject()));
    // Without an anchoredPosition the file's transform position stays (canvas units from the panel's pivot).
    auto* free = scene.FindByPath("Canvas/Panel/Free")->GetComponent<RectTransform>();
    // The panel spans 20..1060 by 20..1900, so its centre is (540, 960); the offsets of 60 and 80
    // pixels are 30 and 40 canvas units.
    EXPECT_EQ(free->GetTransform()->Position(), Vector3(540 + 60, 960 - 80, 0));

    // A template from a file is laid out from its anchoredPosition when its copy wakes.
    GameObject* badge = loader.LoadTemplate("@prefabs/badge.json", error);
    ASSERT_NE(badge, nullptr) << error;
    GameObject* copy = scene.Instantiate(*badge, panel->GetTransform());
    // Measured from the panel's upper-left corner (20, 1900): 20 pixels in and 100 pixels square,
    // giving x 40..140 and y 1780..1880.
    ExpectCorners(*copy->GetComponent<RectTransform>(), {20 + 20, 1900 - 20 - 100}, {20 + 20 + 100, 1900 - 20});
}

TEST_F(UiTest, ASceneFileWithABadRectFieldNamesIt) {
    SceneLoader loader(scene, DATA);
    std::string error;
    const std::string text = R"({"objects": [{"name": "E", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [1]}}]}]})";
    EXPECT_FALSE(loader.LoadText(text, "bad.json", error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("anchoredPosition"), std::string::npos) << error;
    // A rejected load must leave nothing behind, not even the object "E" that held the bad field.
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

// An image's nine-slice border: one number for all four edges or four of them, never negative.
TEST_F(UiTest, AnImageSliceBorderIsOneNumberOrFourAndNoneNegative) {
    struct Case {
        const char* slice;
        bool loads;
        SliceBorder expect;
    };
    // Zero edges are accepted; three numbers, a negative anywhere and a string are not. Rejected
    // rows never have their expect read.
    const Case cases[] = {
        {"31", true, {31, 31, 31, 31}}, {"[112, 0, 112, 8]", true, {112, 0, 112, 8}},
        {"[1, 2, 3]", false, {}},       {"-4", false, {}},
        {"[1, 2, -3, 4]", false, {}},   {"\"wide\"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slice);
        SceneLoader loader(scene, DATA);
        std::string error;
        // The slice text is pasted in as raw JSON, which is why the "wide" case carries its own
        // quotes.
        const std::string text = std::string(R"({"objects": [{"name": "Card", "components": [
            {"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "sprites/card.png", "slice": )") +
                                 c.slice + R"(, "sliceScale": 0.5}}]}]})";
        ASSERT_EQ(loader.LoadText(text, "card.json", error), c.loads) << error;
        if (!c.loads) {
            EXPECT_NE(error.find("slice"), std::string::npos) << error;
            continue;
        }
        const Image* image = scene.FindByPath("Card")->GetComponent<Image>();
        EXPECT_EQ(image->Slice(), c.expect);
        EXPECT_TRUE(image->Slice().IsSet());
        EXPECT_EQ(image->SliceScale(), 0.5f);
        // Each accepted case creates "Card" at the same path, so the old one has to go before the
        // next lookup; the frame advances no time.
        Destroy(scene.FindByPath("Card"));
        scene.RunFrame(0.0f);
    }
}
