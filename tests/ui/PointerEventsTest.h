#pragma once
// A screen for the pointer tests, driven through the real frame loop by a scripted pointer.
//
// Screen 1080 x 1920, canvas scale 1. Back to front:
//   Back    full-screen image                          everything not covered below
//   Panel   full-screen group without an image
//     Button  300 x 100 image at the centre            (390..690, 910..1010)
//     Other   300 x 100 image 400 below the centre     (390..690, 510..610)
// Back, Button and Other carry a PointerRecorder. One screen at a time: it resets the
// process-wide clock, screen size and pointer when made and when destroyed.

#include <memory>
#include <string>

#include "PointerRecorder.h"
#include "UiTestHelpers.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/events/UiEventSystem.h"

namespace uitest {

inline constexpr float FRAME = 1.0f / 60.0f;

// Points of the screen, as frame-script fields.
#define AT_BUTTON "\"x\": 540, \"y\": 960"
#define AT_OTHER "\"x\": 540, \"y\": 560"
#define AT_BACK "\"x\": 100, \"y\": 100"

class PointerScreen {
public:
    PointerScreen() {
        engine::Time::Reset();
        engine::Screen::SetSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        engine::Input::Reset();
        PointerLog().clear();
        scene.Extension<engine::InputSystem>();
        events = &scene.Extension<engine::UiEventSystem>();
        canvas = MakeCanvas(scene);
        back = Stretch(MakeImage(scene, "Back", canvas->GetTransform(), {}, {}));
        panel = Stretch(MakeElement(scene, "Panel", canvas->GetTransform(), {}, {}));
        group = panel->GetGameObject()->AddComponent<engine::CanvasGroup>();
        button = MakeImage(scene, "Button", panel->GetTransform(), {0, 0}, {300, 100});
        other = MakeImage(scene, "Other", panel->GetTransform(), {0, -400}, {300, 100});
        for (engine::RectTransform* r : {back, button, other}) r->GetGameObject()->AddComponent<PointerRecorder>();
    }
    ~PointerScreen() { engine::Input::Reset(); }
    PointerScreen(const PointerScreen&) = delete;
    PointerScreen& operator=(const PointerScreen&) = delete;

    static engine::RectTransform* Stretch(engine::RectTransform* r) {
        r->SetAnchors({0, 0}, {1, 1});
        return r;
    }

    // Installs a frame script ("frame": N; the first frame is 1) as the pointer backend.
    void Load(const std::string& script) {
        auto pointer = std::make_unique<engine::ScriptedPointer>();
        std::string error;
        ASSERT_TRUE(pointer->LoadString(script, error)) << error;
        engine::Input::SetBackend(std::move(pointer));
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) scene.RunFrame(FRAME);
    }
    // Loads the script, runs `frames` frames and gives the joined log.
    std::string Play(const std::string& script, int frames = 8) {
        Load(script);
        RunFrames(frames);
        return JoinedPointerLog();
    }

    engine::Scene scene;
    engine::UiEventSystem* events = nullptr;  // owned by the scene
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* back = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::CanvasGroup* group = nullptr;  // on Panel
    engine::RectTransform* button = nullptr;
    engine::RectTransform* other = nullptr;
};

}  // namespace uitest
