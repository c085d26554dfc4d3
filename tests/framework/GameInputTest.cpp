// The input relay, the hint panel and the keep-alive component, in a scene.

#include "FrameworkTest.h"
#include "framework/events/DontDestroyOnLoad.h"
#include "framework/events/Hint.h"
#include "platform/ui/Image.h"

using namespace frameworktest;
using Tallowmere::Scripts::DontDestroyOnLoad;
using Tallowmere::Scripts::Utils::GameInput;
using Tallowmere::Scripts::Utils::Hint;

namespace {
using InputEnable = GlobalEvents<::OnGameInputEnable>;
class GameInputTest : public FrameworkTest {};
}  // namespace

TEST_F(GameInputTest, BusRecordSwitchesTheImagesPointerHits) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Input");
    auto* image = go->AddComponent<engine::Image>();
    auto* input = go->AddComponent<GameInput>();
    EXPECT_EQ(input->GetImage(), image);
    EXPECT_TRUE(image->RaycastTarget());  // as the scene configured it until a record arrives
    InputEnable::Call({false});
    EXPECT_FALSE(image->RaycastTarget());
    InputEnable::Call({true});
    EXPECT_TRUE(image->RaycastTarget());
    // Every enabling adds one subscription of the same handler; the result is the same.
    input->SetEnabled(false);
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
    EXPECT_TRUE(image->RaycastTarget());  // the image is fetched on enable only
    input->SetEnabled(false);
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
    ASSERT_EQ(InputEnable::Happened.Count(), 2u);
    engine::Destroy(go);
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
    const engine::EventToken down = GameInput::OnPointerDown.Subscribe([&log] { log.push_back("down"); });
    const engine::EventToken move = GameInput::OnPointerMove.Subscribe([&log] { log.push_back("move"); });
    const engine::EventToken up = GameInput::OnPointerUp.Subscribe([&log] { log.push_back("up"); });
    input->PointerDown();
    input->PointerMove();
    input->PointerUp();
    input->PointerUp();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "move", "up", "up"}));
    GameInput::OnPointerDown.Unsubscribe(down);
    GameInput::OnPointerMove.Unsubscribe(move);
    GameInput::OnPointerUp.Unsubscribe(up);

    auto* hint = scene.CreateGameObject("Hint")->AddComponent<Hint>();
    EXPECT_EQ(GameInput::OnPointerUp.Count(), 2u);  // the hint's handler, once
    input->PointerUp();
    hint->SetEnabled(false);
    EXPECT_EQ(GameInput::OnPointerUp.Count(), 1u);
    hint->SetEnabled(true);
    EXPECT_EQ(GameInput::OnPointerUp.Count(), 2u);
}

TEST_F(GameInputTest, SecondKeepAliveCopyIsDestroyedAndTheFirstStays) {
    engine::Scene scene;
    engine::GameObject* first = scene.CreateGameObject("Keeper");
    auto* kept = first->AddComponent<DontDestroyOnLoad>();
    EXPECT_EQ(DontDestroyOnLoad::Instance(), kept);
    EXPECT_TRUE(first->KeptOnLoad());

    engine::GameObject* second = scene.CreateGameObject("Keeper");
    scene.CreateGameObject("Child", second->GetTransform());
    second->AddComponent<DontDestroyOnLoad>();
    EXPECT_TRUE(second->IsDestroyPending());  // in the same wake
    EXPECT_FALSE(second->KeptOnLoad());
    const engine::ObjectId secondId = second->Id();
    scene.RunFrame(FRAME);
    EXPECT_FALSE(engine::Object::IsAlive(secondId));
    EXPECT_EQ(DontDestroyOnLoad::Instance(), kept);

    // A scene change keeps the first.
    scene.CreateGameObject("Level");
    scene.Clear();
    EXPECT_EQ(scene.FindByPath("Level"), nullptr);
    ASSERT_NE(scene.FindByPath("Keeper"), nullptr);

    // Once the kept object is gone, the next one to wake is kept.
    engine::Destroy(scene.FindByPath("Keeper"));
    scene.RunFrame(FRAME);
    EXPECT_EQ(DontDestroyOnLoad::Instance(), nullptr);
    engine::GameObject* third = scene.CreateGameObject("Keeper");
    auto* next = third->AddComponent<DontDestroyOnLoad>();
    EXPECT_EQ(DontDestroyOnLoad::Instance(), next);
    EXPECT_FALSE(third->IsDestroyPending());
}
