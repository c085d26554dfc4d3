// The input relay, the hint panel and the keep-alive component, in a scene.

#include <memory>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "framework/events/DontDestroyOnLoad.h"
#include "framework/events/Hint.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/events/UiEventSystem.h"

using namespace frameworktest;
using Tallowmere::Scripts::DontDestroyOnLoad;
using Tallowmere::Scripts::Utils::GameInput;
using Tallowmere::Scripts::Utils::Hint;

namespace {
using InputEnable = GlobalEvents<::OnGameInputEnable>;
// The relay's pointer events and the bus channel are static. The exact subscriber counts below
// hold because the inherited set-up resets them before each test.
class GameInputTest : public FrameworkTest {};
}  // namespace

TEST_F(GameInputTest, BusRecordSwitchesTheImagesPointerHits) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Input");
    // The image has to come first: adding the relay enables it at once, and that is when it looks
    // for an image.
    auto* image = go->AddComponent<engine::Image>();
    auto* input = go->AddComponent<GameInput>();
    EXPECT_EQ(input->GetImage(), image);
    EXPECT_TRUE(image->RaycastTarget());  // as the scene configured it until a record arrives
    // The handler runs inside Call, so the effect can be checked without running a frame.
    InputEnable::Call({false});
    EXPECT_FALSE(image->RaycastTarget());
    InputEnable::Call({true});
    EXPECT_TRUE(image->RaycastTarget());
    // Every enabling adds one subscription of the same handler; the result is the same.
    input->SetEnabled(false);
    // Disabling keeps the earlier subscription, so off and on again leaves two. Both set the same
    // value, which makes the repeat harmless for the result.
    input->SetEnabled(true);
    EXPECT_EQ(InputEnable::Happened.Count(), 2u);
    InputEnable::Call({false});
    EXPECT_FALSE(image->RaycastTarget());
}

TEST_F(GameInputTest, WithoutAnImageTheRecordIsIgnoredUntilAnEnableFindsOne) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Input");
    auto* input = go->AddComponent<GameInput>();
    EXPECT_EQ(input->GetImage(), nullptr);
    InputEnable::Call({false});  // nothing to act on, nothing happens
    auto* image = go->AddComponent<engine::Image>();
    InputEnable::Call({false});
    // The record did reach the relay, but it still holds no image, so the new one keeps its
    // initial setting.
    EXPECT_TRUE(image->RaycastTarget());  // the image is fetched on enable only
    input->SetEnabled(false);
    // Enabling again makes the relay look for its image once more, and this time there is one.
    input->SetEnabled(true);
    InputEnable::Call({false});
    EXPECT_FALSE(image->RaycastTarget());
}

TEST_F(GameInputTest, DestroyedRelayLeavesNoSubscriptionBehind) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Input");
    go->AddComponent<engine::Image>();
    auto* input = go->AddComponent<GameInput>();
    input->SetEnabled(false);
    input->SetEnabled(true);
    // Starting from two subscriptions matters: the zero below then shows that destruction removes
    // all of them, not just the latest.
    ASSERT_EQ(InputEnable::Happened.Count(), 2u);
    engine::Destroy(go);
    // Destroy marks the object; its removal, and with it the unsubscribing, happens during the
    // frame.
    scene.RunFrame(FRAME);
    EXPECT_EQ(InputEnable::Happened.Count(), 0u);
    InputEnable::Call({false});  // reaches nobody
}

TEST_F(GameInputTest, PointerOperationsRaiseTheSharedEventsAndHintListensWhileEnabled) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Input");
    go->AddComponent<engine::Image>();
    auto* input = go->AddComponent<GameInput>();
    // With no external subscriber only the built-in no-op handler runs.
    EXPECT_EQ(GameInput::OnPointerUp.Count(), 1u);
    input->PointerUp();

    std::vector<std::string> log;
    // The handlers refer to the local log while the events are static, so the tokens are kept and
    // used to unsubscribe before the log goes away.
    const engine::EventToken down = GameInput::OnPointerDown.Subscribe([&log] { log.push_back("down"); });
    const engine::EventToken move = GameInput::OnPointerMove.Subscribe([&log] { log.push_back("move"); });
    const engine::EventToken up = GameInput::OnPointerUp.Subscribe([&log] { log.push_back("up"); });
    input->PointerDown();
    input->PointerMove();
    input->PointerUp();
    // A second release without a press in between is passed on as well: the relay does not pair
    // the operations.
    input->PointerUp();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "move", "up", "up"}));
    GameInput::OnPointerDown.Unsubscribe(down);
    GameInput::OnPointerMove.Unsubscribe(move);
    GameInput::OnPointerUp.Unsubscribe(up);

    auto* hint = scene.CreateGameObject("Hint")->AddComponent<Hint>();
    EXPECT_EQ(GameInput::OnPointerUp.Count(), 2u);  // the hint's handler, once
    input->PointerUp();
    hint->SetEnabled(false);
    // Unlike the relay's bus subscription, the hint's handler is removed on disable, so enabling
    // it again gives 2 and not 3.
    EXPECT_EQ(GameInput::OnPointerUp.Count(), 1u);
    hint->SetEnabled(true);
    EXPECT_EQ(GameInput::OnPointerUp.Count(), 2u);
}

// Through the UI's own pointer events: a press, a move and a release on the relay's image
// raise the three events in the frames they happen; once the bus turns the image's hits
// off, a tap on it raises nothing.
TEST_F(GameInputTest, ThePointerOnTheImageRaisesTheEventsUntilTheBusTurnsItsHitsOff) {
    // On this size the point (540, 960) is the centre, and the relay's image, anchored to all four
    // corners, covers the screen.
    engine::Screen::SetSize(1080, 1920);
    engine::Input::Reset();
    auto pointer = std::make_unique<engine::ScriptedPointer>();
    std::string error;
    ASSERT_TRUE(pointer->LoadString(R"({"frame": 2, "type": "down", "x": 540, "y": 960}
{"frame": 3, "type": "move", "x": 700, "y": 900}
{"frame": 4, "type": "up", "x": 700, "y": 900}
{"frame": 7, "type": "tap", "x": 540, "y": 960})",
                                    error))
        << error;
    engine::Input::SetBackend(std::move(pointer));
    std::vector<std::string> log;
    // Makes one handler per event name. The name pointer is copied, which is enough for a string
    // literal; the log is held by reference and is declared outside the scene's block, so it
    // outlives the scene.
    auto note = [&log](const char* what) {
        return [&log, what] { log.push_back(std::to_string(engine::Time::FrameCount()) + " " + what); };
    };
    const engine::EventToken down = GameInput::OnPointerDown.Subscribe(note("down"));
    const engine::EventToken move = GameInput::OnPointerMove.Subscribe(note("move"));
    const engine::EventToken up = GameInput::OnPointerUp.Subscribe(note("up"));
    {
        engine::Scene scene;
        // The scripted pointer reaches the image through these two systems, so both are in place
        // before the first frame.
        scene.Extension<engine::InputSystem>();
        scene.Extension<engine::UiEventSystem>();
        engine::SceneLoader loader(scene, CUTPATH_SOURCE_DIR "/assets");
        ASSERT_TRUE(
            loader.LoadText(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Input", "components": [
              { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1] } },
              { "type": "Image" }, { "type": "GameInput" } ] } ] } ] })",
                            "input.json", error))
            << error;
        // Frame numbers start at 1 because the set-up resets game time, so these five frames cover
        // the press in 2, the move in 3 and the release in 4.
        for (int frame = 1; frame <= 5; ++frame) scene.RunFrame(FRAME);
        // Sent between frames 5 and 6, ahead of the tap scripted for frame 7. The frames up to 9
        // leave time for a late event, which would then show as an extra log entry.
        InputEnable::Call({false});
        for (int frame = 6; frame <= 9; ++frame) scene.RunFrame(FRAME);
        scene.Clear(false);
    }
    GameInput::OnPointerDown.Unsubscribe(down);
    GameInput::OnPointerMove.Unsubscribe(move);
    GameInput::OnPointerUp.Unsubscribe(up);
    // The input backend is process-wide; the reset keeps this script out of later tests.
    engine::Input::Reset();
    EXPECT_EQ(log, (std::vector<std::string>{"2 down", "3 move", "4 up"}));
}

TEST_F(GameInputTest, SecondKeepAliveCopyIsDestroyedAndTheFirstStays) {
    engine::Scene scene;
    engine::GameObject* first = scene.CreateGameObject("Keeper");
    auto* kept = first->AddComponent<DontDestroyOnLoad>();
    // The instance is set during the wake inside AddComponent, and the object is marked as kept at
    // the same time.
    EXPECT_EQ(DontDestroyOnLoad::Instance(), kept);
    EXPECT_TRUE(first->KeptOnLoad());

    engine::GameObject* second = scene.CreateGameObject("Keeper");
    // Gives the duplicate a child, so that an object with a hierarchy below it is removed.
    scene.CreateGameObject("Child", second->GetTransform());
    second->AddComponent<DontDestroyOnLoad>();
    EXPECT_TRUE(second->IsDestroyPending());  // in the same wake
    EXPECT_FALSE(second->KeptOnLoad());
    // The id is taken while the object still exists; after the frame the pointer must not be used,
    // but an id can still be asked about.
    const engine::ObjectId secondId = second->Id();
    scene.RunFrame(FRAME);
    EXPECT_FALSE(engine::Object::IsAlive(secondId));
    EXPECT_EQ(DontDestroyOnLoad::Instance(), kept);

    // A scene change keeps the first.
    scene.CreateGameObject("Level");
    // Called without an argument, Clear spares objects marked as kept: "Level" goes and "Keeper"
    // stays.
    scene.Clear();
    EXPECT_EQ(scene.FindByPath("Level"), nullptr);
    // Asserted because the object found here is destroyed next.
    ASSERT_NE(scene.FindByPath("Keeper"), nullptr);

    // Once the kept object is gone, the next one to wake is kept.
    engine::Destroy(scene.FindByPath("Keeper"));
    scene.RunFrame(FRAME);
    // Removing the kept object also empties the instance. Otherwise the third copy would be taken
    // for a duplicate and destroyed like the second.
    EXPECT_EQ(DontDestroyOnLoad::Instance(), nullptr);
    engine::GameObject* third = scene.CreateGameObject("Keeper");
    auto* next = third->AddComponent<DontDestroyOnLoad>();
    EXPECT_EQ(DontDestroyOnLoad::Instance(), next);
    EXPECT_FALSE(third->IsDestroyPending());
}
