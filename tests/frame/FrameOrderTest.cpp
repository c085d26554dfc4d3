// The steps of a frame in their order, seen by one component through the engine's own
// systems: start, input, physics (a trigger report), Update, timed sequences, tweens, UI
// pointer events, end of frame (removal of what was destroyed, then the closing systems).
// Swapping any two of them changes the log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/SceneFile.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/events/UiEventSystem.h"

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Logs each step of the frame in which it takes part, with the frame's number.
class StepRecorder final : public engine::Behaviour {
    ENGINE_COMPONENT(StepRecorder)
public:
    void Start() override {
        Note("start");
        StartCoroutine(EveryFrame());
    }
    void Update() override {
        Note(engine::Input::GetMouseButtonDown(0) ? "update, pointer down" : "update");
        // A tween that ends in its first step: it reports from this frame's tween step.
        engine::Tween::Move(*GetTransform(), GetTransform()->Position(), 0.0f).OnComplete([] { Note("tween"); });
        if (engine::Time::FrameCount() == DOOMED_FRAME) engine::Destroy(doomed.Get());
    }
    void OnTriggerEnter(engine::Collider*) override { Note("physics"); }
    void OnTriggerStay(engine::Collider*) override { Note("physics"); }
    void Fields(engine::FieldVisitor& v) override { v("doomed", doomed); }

    static constexpr int DOOMED_FRAME = 3;  // the frame whose Update destroys `doomed`
    static void Note(const std::string& step) {
        Log().push_back(std::to_string(engine::Time::FrameCount()) + " " + step);
    }

private:
    engine::Coroutine EveryFrame() {
        for (;;) {
            co_await engine::WaitForNextFrame{};
            Note("coroutine");
        }
    }
    engine::Ref<engine::GameObject> doomed;
};
ENGINE_REGISTER_COMPONENT(StepRecorder);

// Logs the clicks on its UI element.
class ClickRecorder final : public engine::Behaviour, public engine::PointerClickHandler {
    ENGINE_COMPONENT(ClickRecorder)
public:
    void OnPointerClick() override { StepRecorder::Note("ui"); }
};
ENGINE_REGISTER_COMPONENT(ClickRecorder);

// Logs its own removal.
class RemovalRecorder final : public engine::Behaviour {
    ENGINE_COMPONENT(RemovalRecorder)
public:
    void OnDestroy() override { StepRecorder::Note("destroyed"); }
};
ENGINE_REGISTER_COMPONENT(RemovalRecorder);

// A step that closes the frame.
struct EndRecorder final : engine::FrameSystem {
    void RunPhase(engine::Scene&, engine::FramePhase) override { StepRecorder::Note("end"); }
};

// The recorder is a kinematic ball inside a trigger box, so that physics reports on it
// every step; a full-screen image of a canvas logs the tap on it.
constexpr const char* SCENE = R"({ "objects": [
  { "name": "Volume", "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [4, 4, 4] } } ] },
  { "name": "Recorder", "components": [
    { "type": "SphereCollider", "fields": { "radius": 0.5 } },
    { "type": "Rigidbody", "fields": { "isKinematic": true } },
    { "type": "StepRecorder", "fields": { "doomed": "#Doomed" } } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Button", "components": [
      { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1] } },
      { "type": "Image" },
      { "type": "ClickRecorder" } ] } ] },
  { "name": "Doomed", "components": [ { "type": "RemovalRecorder" } ] }
] })";

TEST(FrameOrder, EachStepOfTheFrameComesInItsPlace) {
    engine::Time::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine::Input::Reset();
    auto pointer = std::make_unique<engine::ScriptedPointer>();
    std::string error;
    ASSERT_TRUE(pointer->LoadString(R"({"frame": 2, "type": "down", "x": 540, "y": 960}
{"frame": 3, "type": "up", "x": 540, "y": 960})",
                                    error))
        << error;
    engine::Input::SetBackend(std::move(pointer));
    {
        engine::Scene scene;
        engine::Scene::SetActive(&scene);
        scene.Extension<engine::InputSystem>();
        scene.Extension<engine::PhysicsScene>();
        scene.Extension<engine::UiEventSystem>();
        EndRecorder end;
        scene.AddSystem(engine::FramePhase::EndOfFrame, &end);
        engine::SceneLoader loader(scene, CUTPATH_SOURCE_DIR "/assets");
        ASSERT_TRUE(loader.LoadText(SCENE, "frame.json", error)) << error;
        Log().clear();
        // Three frames of 0.02 s: one physics step each.
        for (int frame = 0; frame < 3; ++frame) scene.RunFrame(engine::Time::FIXED_DELTA_TIME);
        scene.RemoveSystem(&end);
        scene.Clear(false);
        engine::Scene::SetActive(nullptr);
    }
    engine::Input::Reset();
    const std::vector<std::string> expected = {
        "1 start",     "1 physics",
        "1 update",    "1 tween",
        "1 end",  // no sequence is due in the frame that starts it
        "2 physics",   "2 update, pointer down",
        "2 coroutine", "2 tween",
        "2 end",       "3 physics",
        "3 update",    "3 coroutine",
        "3 tween",     "3 ui",
        "3 destroyed", "3 end",
    };
    EXPECT_EQ(Log(), expected);
}

}  // namespace
