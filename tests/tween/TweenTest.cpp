#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        go = scene.CreateGameObject("t");
        t = go->GetTransform();
    }
    void Run(float seconds, float dt = 0.05f) {
        for (float s = 0; s < seconds - 1e-4f; s += dt) scene.RunFrame(dt);
    }
    Scene scene;
    GameObject* go = nullptr;
    Transform* t = nullptr;
};
}  // namespace

TEST_F(TweenTest, MoveEasesOutQuadAndEndsExactlyOnTheTarget) {
    Tween::Move(*t, {10, 0, 0}, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(t->Position().x, 10 * 0.75f, 1e-3);  // out-quad at half time: 3/4 of the way
    Run(0.6f);
    EXPECT_EQ(t->Position().x, 10.0f);
    EXPECT_EQ(scene.Extension<TweenPlayer>().PlayingCount(), 0u);
}

TEST_F(TweenTest, StartValueIsTakenAtTheFirstStep) {
    Tween::Move(*t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    t->SetPosition({5, 0, 0});  // same frame, before the tween step
    Run(0.5f);
    EXPECT_NEAR(t->Position().x, 7.5f, 1e-3);
}

TEST_F(TweenTest, MoveYLeavesTheOtherAxesAndRotateTakesTheShortestWay) {
    t->SetEulerAngles({0, 350, 0});
    Tween::MoveY(*t, 20, 1.0f);
    Tween::Rotate(*t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    t->SetPosition({3, t->Position().y, 0});  // x moved by someone else meanwhile
    Run(0.5f);
    EXPECT_EQ(t->Position().x, 3.0f);
    EXPECT_NEAR(t->Position().y, 20, 1e-4);
    EXPECT_NEAR(t->EulerAngles().y, 10, 1e-2);
    // halfway through a second turn the angle passes 0, not 180
    Tween::Rotate(*t, {0, -10, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    const float y = t->EulerAngles().y;
    EXPECT_NEAR(y > 180 ? y - 360 : y, 0, 1e-2);
}

TEST_F(TweenTest, SequenceWithRestartLoopsReturnsToTheFirstStart) {
    t->SetPosition({0, 0, 0});
    Tween::SequenceHandle s = Tween::NewSequence(scene);
    s.Append(Tween::Move(*t, {2, 0, 0}, 1.0f).SetEase(Ease::Linear));
    s.Append(Tween::Move(*t, {2, 2, 0}, 1.0f).SetEase(Ease::Linear));
    s.SetLoops(-1);
    Run(1.5f);
    EXPECT_NEAR(t->Position().x, 2, 1e-4);
    EXPECT_NEAR(t->Position().y, 1, 1e-3);  // the second leg starts where the first ended
    Run(1.0f);                              // 2.5 s: half way through the first leg again
    EXPECT_NEAR(t->Position().x, 1, 1e-3);
    EXPECT_NEAR(t->Position().y, 0, 1e-4);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTest, ATweenEndsWhenItsTargetDies) {
    Tween::Handle h = Tween::Scale(*t, {0, 0, 0}, 1.0f);
    auto* g = go->AddComponent<CanvasGroup>();
    Tween::Handle f = Tween::Fade(*g, 0.0f, 0.5f);
    Run(0.25f);
    EXPECT_LT(g->Alpha(), 1.0f);
    scene.Destroy(go);
    Run(0.2f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(f.IsActive());
    EXPECT_EQ(scene.Extension<TweenPlayer>().PlayingCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationAppliesAtOnceAndCompletes) {
    int completed = 0;
    Tween::Move(*t, {4, 0, 0}, 0.0f).OnComplete([&] { ++completed; });
    scene.RunFrame(0.05f);
    EXPECT_EQ(t->Position().x, 4.0f);
    EXPECT_EQ(completed, 1);
    // an endless sequence of zero-length legs holds its end and does not spin
    Tween::SequenceHandle s = Tween::NewSequence(scene);
    s.Append(Tween::Move(*t, {4, 0, 0}, 0.0f)).SetLoops(-1);
    Run(0.2f);
    EXPECT_EQ(t->Position().x, 4.0f);
}

// Ended tweens are kept for reuse: once as many have played at once, starting tweens of every kind and
// playing them to their end allocates nothing (a door's or a screen's frames).
TEST_F(TweenTest, StartingTweensAllocatesNothingOnceThePoolHoldsThem) {
    auto* group = go->AddComponent<CanvasGroup>();
    const auto startAll = [&] {
        Tween::Move(*t, {1, 2, 3}, 0.2f);
        Tween::MoveY(*t, 4, 0.2f);
        Tween::Rotate(*t, {0, 90, 0}, 0.2f);
        Tween::RotateQuaternion(*t, Quaternion::Euler(0, -90, 0), 0.2f).SetEase(Ease::Linear);
        Tween::Scale(*t, {2, 2, 2}, 0.2f);
        Tween::Fade(*group, 0.5f, 0.2f);
        Tween::Fade(*group, 1, 0, 0.2f);
    };
    for (int round = 0; round < 40; ++round) startAll();  // more at once than the pool starts with
    Run(0.3f);
    ASSERT_EQ(scene.Extension<TweenPlayer>().PlayingCount(), 0u);
    const long before = testsupport::Allocations();
    startAll();
    Run(0.3f);
    EXPECT_EQ(testsupport::Allocations() - before, 0);
    EXPECT_EQ(t->LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(group->Alpha(), 0.0f);
}
