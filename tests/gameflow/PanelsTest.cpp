// The fading panel's timed form and the vibration toggle, in a scene run by the real
// frame loop; the toggle is clicked through the UI's pointer events.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/flow/Settings.h"
#include "game/ui/CanvasGroupBased.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/scene/SceneFile.h"
#include "platform/services/DebugLog.h"
#include "platform/storage/StoredSettings.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/events/UiEventSystem.h"
#include "support/TempDir.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A full-screen panel and, on it, the vibration toggle's image.
constexpr const char* SCENE = R"({ "objects": [
  { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [
      { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1] } },
      { "type": "CanvasGroup" },
      { "type": "CanvasGroupBased", "fields": { "canvasGroup": "#UI/Panel" } } ] },
    { "name": "Vibration", "components": [
      { "type": "RectTransform", "fields": { "sizeDelta": [200, 200] } },
      { "type": "Image" },
      { "type": "VibroButton", "fields": {
          "targetImage": "#UI/Vibration", "onImage": "sprites/on.png", "offImage": "sprites/off.png" } } ] } ] }
] })";

class Panels : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::Input::Reset();
        engine::StoredSettings::Global().Open(dir.Path());
    }
    void TearDown() override {
        scene.Clear(false);
        engine::Input::Reset();
        engine::StoredSettings::Global().Close();
    }
    // Loads the scene (with taps scripted at these frames on the screen's centre) and runs a frame.
    void Load(const std::string& taps = "") {
        auto pointer = std::make_unique<engine::ScriptedPointer>();
        std::string error;
        ASSERT_TRUE(pointer->LoadString(taps, error)) << error;
        engine::Input::SetBackend(std::move(pointer));
        scene.Extension<engine::InputSystem>();
        scene.Extension<engine::UiEventSystem>();
        engine::SceneLoader loader(scene, CUTPATH_SOURCE_DIR "/assets");
        ASSERT_TRUE(loader.LoadText(SCENE, "panels.json", error)) << error;
        scene.RunFrame(FRAME);
    }
    CanvasGroupBased* Panel() const { return scene.FindByPath("UI/Panel")->GetComponent<CanvasGroupBased>(); }
    engine::CanvasGroup* Group() const { return scene.FindByPath("UI/Panel")->GetComponent<engine::CanvasGroup>(); }
    std::string Picture() const {
        return scene.FindByPath("UI/Vibration")->GetComponent<engine::Image>()->GetSprite().path;
    }

    engine::testing::TempDir dir;
    engine::Scene scene;
};

// The timed form fades from the opacity the panel has when it is called, whatever
// changes it before the fade's first step (the instant form, a fade already running);
// its controls react at once.
TEST_F(Panels, TheTimedEnableFadesFromTheOpacityAtTheCall) {
    struct Case {
        const char* name;
        float start;        // opacity when the fade is asked for
        float earlierFade;  // seconds of a fade-out already running then (0: none)
        bool thenInstant;   // Enable(true) right after the timed call
    };
    const Case cases[] = {
        {"hidden, then shown at once", 0.0f, 0.0f, true},
        {"half faded out", 1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Load();
        Panel()->Enable(c.start > 0.5f);
        if (c.earlierFade > 0) {
            Panel()->Enable(false, c.earlierFade);
            for (int i = 0; i < 30; ++i) scene.RunFrame(FRAME);
        }
        const float atCall = Group()->Alpha();
        Panel()->Enable(true, 1.0f);
        EXPECT_TRUE(Group()->Interactable());
        EXPECT_TRUE(Group()->BlocksRaycasts());
        if (c.thenInstant) Panel()->Enable(true);
        scene.RunFrame(FRAME);
        const float expected = atCall + (1.0f - atCall) * engine::EvaluateEase(engine::Ease::OutQuad, FRAME / 1.0f);
        EXPECT_NEAR(Group()->Alpha(), expected, 1e-4f);
    }
}

// The toggle's picture at start follows the stored "Vibration" (on when absent, off for
// any value but 1); a click through the UI flips the setting and the picture, a second
// restores both.
TEST_F(Panels, TheVibrationToggleShowsTheStoredSettingAndTwoClicksRestoreIt) {
    struct Case {
        int stored;  // -1: absent
        bool on;
    };
    for (const Case c : {Case{-1, true}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        TearDown();
        SetUp();
        if (c.stored >= 0) engine::StoredSettings::Global().SetInt(Settings::VIBRATION, c.stored);
        Load(R"({"frame": 3, "type": "tap", "x": 540, "y": 960}
{"frame": 6, "type": "tap", "x": 540, "y": 960})");
        const std::string on = "sprites/on.png", off = "sprites/off.png";
        EXPECT_EQ(Picture(), c.on ? on : off);
        for (int i = 0; i < 3; ++i) scene.RunFrame(FRAME);
        EXPECT_EQ(Settings::VibrationEnabled(), !c.on);
        EXPECT_EQ(Picture(), c.on ? off : on);
        EXPECT_EQ(engine::StoredSettings::Global().GetInt(Settings::VIBRATION, -1), c.on ? 0 : 1);
        for (int i = 0; i < 3; ++i) scene.RunFrame(FRAME);
        EXPECT_EQ(Settings::VibrationEnabled(), c.on);
        EXPECT_EQ(Picture(), c.on ? on : off);
    }
}

}  // namespace
