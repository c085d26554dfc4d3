#include <cmath>

#include "hero/LevelBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

using namespace herotest;
using engine::Vector3;

namespace {
class Locomotion : public LevelTest {
protected:
    // Highest y the hero reached while running `seconds`, or until the level is won.
    float PeakWhileRunning(float seconds) {
        float peak = Hero()->GetTransform()->Position().y;
        for (int i = 0; i < static_cast<int>(seconds * 60) && !completed; ++i) {
            Frames(1);
            peak = std::max(peak, Hero()->GetTransform()->Position().y);
        }
        return peak;
    }
    float X() const { return Hero()->GetTransform()->Position().x; }
};
}  // namespace

TEST_F(Locomotion, WalksToTheGoalAndFinishesFacingTheFront) {
    Play(LevelBuilder().Ground(-3, 9).Hero(0).Check(0).Finish(5));
    EXPECT_TRUE(RunUntil([&] { return completed > 0; }, 5.0f));
    EXPECT_EQ(firstCut, 1);
    EXPECT_GT(X(), 3.9f);  // stopped as his push volume (in front of him) entered the finish volume
    EXPECT_LT(X(), 5.0f);
    Seconds(0.5f);
    const float y = Hero()->GetTransform()->EulerAngles().y;
    EXPECT_NEAR(y, 180.0f, 0.5f);
    const engine::AnimatorState s = Hero()->GetComponent<engine::Animator>()->CurrentState();
    EXPECT_TRUE(s == engine::AnimatorState::Finish0 || s == engine::AnimatorState::Finish1);
    EXPECT_EQ(losing, 0);
}

TEST_F(Locomotion, AtTheGoalsXHeNeitherMovesNorTurnsAndTheStuckTestRuns) {
    Play(LevelBuilder().Ground(-3, 9).Hero(0).Finish(6));
    Seconds(0.5f);  // settled on the ground
    engine::GameObject* marker = scene.CreateGameObject("Marker");
    marker->GetTransform()->SetPosition({X(), 3, 0});
    int stuck = 0;
    Hero()->OnStuck.Subscribe([&] { ++stuck; });
    Hero()->Prepare(marker->GetTransform(), nullptr);
    const Vector3 before = Hero()->GetTransform()->Position();
    Hero()->FollowTheGoal();
    Seconds(0.3f);
    EXPECT_EQ(Hero()->GetTransform()->Position().x, before.x);
    EXPECT_NEAR(Hero()->GetTransform()->EulerAngles().y, 180.0f, 1e-3);
    EXPECT_GE(stuck, 1);
    EXPECT_EQ(losing, 1);  // the level judged him stuck
}

TEST_F(Locomotion, HopsAGapAtHalfJumpHeightWhenAPlatformLiesBeyond) {
    Play(LevelBuilder().Ground(-3, 2).Ground(3.2f, 12).Hero(0).Check(0).Finish(7));
    const float peak = PeakWhileRunning(8.0f);
    EXPECT_EQ(completed, 1) << "x " << X();
    EXPECT_GT(peak, 0.3f);  // hop apex: half of jumpHeight 1.2, re-set while the probe still finds ground
    EXPECT_LT(peak, 1.5f);
}

TEST_F(Locomotion, StepsUpALowObstacleByJumping) {
    Play(LevelBuilder().Ground(-3, 12).Wall(2, 4, 0, 0.5f).Hero(0).Check(0).Finish(7));
    const float peak = PeakWhileRunning(8.0f);
    EXPECT_EQ(completed, 1) << "x " << X();
    EXPECT_GT(peak, 0.5f);  // he got on top of the step
}

// A beam across his way: with room for his height (the capsule is 1.6 tall) he walks
// under it whatever the clearance, lifted by his step height or not; without room he
// is stuck at it.
TEST_F(Locomotion, WalksUnderABeamHeFitsUnder) {
    struct Case {
        float underside;  // above his feet
        bool fits;
    };
    for (const Case c : {Case{1.5f, false}, Case{1.65f, true}, Case{1.7f, true}, Case{1.8f, true}, Case{1.85f, true},
                         Case{1.9f, true}, Case{2.0f, true}}) {
        SCOPED_TRACE("beam underside at " + std::to_string(c.underside));
        TearDown();
        SetUp();
        completed = losing = 0;
        Play(LevelBuilder().Ground(-3, 12).Wall(2, 4, c.underside, c.underside + 0.5f).Hero(0).Check(0).Finish(8));
        RunUntil([&] { return completed + losing > 0; }, 8.0f);
        EXPECT_EQ(completed, c.fits ? 1 : 0);
        EXPECT_EQ(losing, c.fits ? 0 : 1);  // stuck at the beam
    }
}

TEST_F(Locomotion, StopsBeforeATrapGapAndReportsItOnce) {
    Play(LevelBuilder().Budget(1).Ground(-3, 2).Ground(3.2f, 12).Trap(2, 3.2f, -3).Hero(0).Check(0).Finish(7));
    int cantJump = 0;
    Hero()->OnCantJump.Subscribe([&] { ++cantJump; });
    Seconds(3.0f);
    EXPECT_EQ(cantJump, 1);
    EXPECT_FALSE(Hero()->IsMoved());
    EXPECT_LT(X(), 2.0f);  // still on his side
    EXPECT_EQ(losing, 0);  // a cut is left: he waits
    EXPECT_FALSE(Hero()->GetComponent<engine::Animator>()->GetBool("Movement"));
}

TEST_F(Locomotion, GetsStuckAtAWallAfterATenthOfASecondAndReportsEveryFrame) {
    Play(LevelBuilder().Budget(3).Ground(-3, 12).Wall(2, 3, 0, 3).Hero(0).Check(0).Finish(7));
    int stuck = 0;
    double firstStuck = 0, lastMove = 0;
    float lastX = X();
    Hero()->OnStuck.Subscribe([&] {
        if (++stuck == 1) firstStuck = engine::Time::Now();
    });
    for (int i = 0; i < 240 && stuck == 0; ++i) {
        Frames(1);
        if (std::fabs(X() - lastX) > 1e-4f) lastMove = engine::Time::Now();
        lastX = X();
    }
    ASSERT_EQ(stuck, 1);
    EXPECT_LT(X(), 2.0f);
    // The anchor is the last place he moved 0.1 from: stuck a tenth of a second after he slowed to a stop.
    EXPECT_LT(firstStuck - lastMove, 0.25);
    EXPECT_EQ(losing, 1);
    // Still told to follow (as after a cut), he reports again in the very next frame.
    Hero()->FollowTheGoal();
    Frames(1);
    EXPECT_EQ(stuck, 2);
}

TEST_F(Locomotion, PushesABoxAtHalfSpeedWithTheLongerStuckDelay) {
    // A loose crate on the box layer, taller than his head ray (so no step-up), slippery so that the push moves it.
    Play(LevelBuilder().Budget(3).Ground(-3, 20).Hero(0).Check(0).Finish(14).Extra(R"({ "name": "Box", "layer": 15,
        "position": [2.5, 0.9, 0], "components": [ { "type": "BoxCollider", "fields": { "size": [1, 1.8, 1], "friction": 0.05 } },
        { "type": "Rigidbody", "fields": { "mass": 3 } } ] })"));
    engine::GameObject* box = Find("Box");
    double start = -1, end = -1;
    float x0 = 0, x1 = 0;
    for (int i = 0; i < 600 && !completed && !losing; ++i) {
        Frames(1);

        if (start < 0 && box->GetTransform()->Position().x > 2.6f) {
            start = engine::Time::Now();
            x0 = X();
        }
        if (start > 0 && end < 0 && engine::Time::Now() - start > 2.0) {
            end = engine::Time::Now();
            x1 = X();
        }
    }
    ASSERT_GT(start, 0) << "the box never moved";
    ASSERT_GT(end, 0);
    // Half speed (1.25) while the crate is in his push volume, full speed (2.5) when it slid out of it.
    const float speed = (x1 - x0) / static_cast<float>(end - start);
    EXPECT_GT(speed, 1.0f);
    EXPECT_LT(speed, 2.2f);
    EXPECT_GT(box->GetTransform()->Position().x, x1);  // the crate went ahead of him
    EXPECT_EQ(losing, 0);
}

TEST_F(Locomotion, PushingSomethingThatDoesNotGiveWayGetsHimStuckAfterASecond) {
    Play(LevelBuilder().Budget(3).Ground(-3, 20).Hero(0).Check(0).Finish(14).Extra(R"({ "name": "Box", "layer": 15,
        "position": [2.5, 0.9, 0], "components": [ { "type": "BoxCollider", "fields": { "size": [1, 1.8, 1] } },
        { "type": "Rigidbody", "fields": { "isKinematic": true } } ] })"));
    double firstStuck = -1, stopped = -1;
    float lastX = X();
    Hero()->OnStuck.Subscribe([&] {
        if (firstStuck < 0) firstStuck = engine::Time::Now();
    });
    for (int i = 0; i < 400 && firstStuck < 0; ++i) {
        Frames(1);
        if (std::fabs(X() - lastX) > 1e-3f) stopped = engine::Time::Now();
        lastX = X();
    }
    ASSERT_GT(firstStuck, 0);
    EXPECT_GT(firstStuck - stopped, 0.8);  // the longer delay while pushing
    EXPECT_LT(firstStuck - stopped, 1.25);
}
