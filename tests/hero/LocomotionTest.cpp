#include <algorithm>
#include <cmath>

#include "game/actors/rigs/HeroRig.h"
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
    EXPECT_TRUE(s == HeroState::Finish0 || s == HeroState::Finish1);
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
        PlayAfresh(
            LevelBuilder().Ground(-3, 12).Wall(2, 4, c.underside, c.underside + 0.5f).Hero(0).Check(0).Finish(8));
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

// At a gap he hops, to about half his jump height, exactly when one landing holds (a
// platform or a cut block beyond, not both) and no uncovered trap lies below; a trap
// under a platform does not count.
TEST_F(Locomotion, AtAGapHeHopsHalfHisJumpWhenExactlyOneLandingHoldsAndNoTrapShows) {
    enum class Then { HOP, WALK_OFF, STOP };
    struct Case {
        const char* name;
        LevelBuilder level;
        Then then;
    };
    const auto gap = [] { return LevelBuilder().Ground(-3, 2).Hero(0).Check(0).Finish(8); };
    const Case cases[] = {
        {"a platform beyond", gap().Ground(3.2f, 12), Then::HOP},
        {"a cut block beyond", gap().Block("Beyond", 6, -0.5f, 5.6f, 1, true), Then::HOP},
        {"a platform and a block beyond", gap().Ground(3.2f, 12).Block("Under", 4, -0.5f, 1, 0.5f, true),
         Then::WALK_OFF},
        {"nothing beyond", gap(), Then::WALK_OFF},
        {"a trap below", gap().Ground(3.2f, 12).Trap(2, 3.2f, -3), Then::STOP},
        {"a trap below a platform", gap().Ground(3.2f, 12).Trap(2, 3.2f, -3).Wall(2, 3.2f, -2.6f, -2.3f), Then::HOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayAfresh(c.level);
        int cantJump = 0;
        Hero()->OnCantJump.Subscribe([&] { ++cantJump; });
        // The highest he gets before he is past the edge at x 2 (or 4 s pass).
        float peak = 0.0f;
        for (int i = 0; i < 4 * 60 && X() < 2.6f; ++i) {
            Frames(1);
            peak = std::max(peak, Hero()->GetTransform()->Position().y);
        }
        if (c.then == Then::HOP) {
            // Half of jumpHeight 1.2, the speed re-set while the probe still finds ground:
            // well under what a full jump reaches.
            EXPECT_GT(peak, 0.3f);
            EXPECT_LT(peak, 1.0f);
            EXPECT_TRUE(RunUntil([&] { return completed > 0; }, 6.0f));
        } else {
            EXPECT_LT(peak, 0.05f);  // no hop at the edge
        }
        EXPECT_EQ(cantJump, c.then == Then::STOP ? 1 : 0);
    }
}

// Full speed walking on the ground; half speed while something to push is in his
// volume (here a still box that gives way to nothing), and half speed in the air.
TEST_F(Locomotion, WalksAtFullSpeedOnTheGroundAndAtHalfSpeedPushingOrInTheAir) {
    // A box-layer volume along his whole way: he is pushing it all the time.
    const std::string pushed = R"({ "name": "Crate", "layer": 15, "position": [6, 1, 0], "components": [
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [16, 2, 2] } } ] })";
    struct Case {
        const char* name;
        LevelBuilder level;
        float speed;  // units per second, moveSpeed 2.5
        bool airborne;
    };
    const Case cases[] = {
        {"walking", LevelBuilder().Ground(-3, 14).Hero(0).Check(0).Finish(12), 2.5f, false},
        {"pushing", LevelBuilder().Ground(-3, 14).Extra(pushed).Hero(0).Check(0).Finish(12), 1.25f, false},
        {"falling", LevelBuilder().Ground(-3, 1).Ground(1, 14, -30).Hero(0).Check(0).Finish(12, -30), 1.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayAfresh(c.level);
        engine::Animator* animator = Hero()->GetComponent<engine::Animator>();
        // Past the start (and the edge): 0.5 s of steady walking, on the ground or in the air.
        ASSERT_TRUE(RunUntil([&] { return X() > 2.0f && animator->GetBool("IsGrounded") != c.airborne; }, 5.0f));
        const float x0 = X();
        Seconds(0.5f);
        EXPECT_EQ(animator->GetBool("IsGrounded"), !c.airborne);
        EXPECT_NEAR((X() - x0) / 0.5f, c.speed, 0.03f);
    }
}

// A hero who stopped on the ground keeps his vertical speed held at -4 before gravity
// each frame while his last probe said grounded: when the ground goes, he sinks at a
// steady 4 + 9.81 / 60 units per second instead of falling faster and faster.
TEST_F(Locomotion, AStandingHeroWhoseGroundVanishesSinksAtTheHeldSpeed) {
    Play(LevelBuilder().Ground(-3, 14).Hero(0).Check(0).Finish(12));
    Seconds(0.5f);
    Hero()->Stop();
    Frames(1);
    engine::Destroy(Find("Ground0"));
    Frames(2);
    const float y0 = Hero()->GetTransform()->Position().y;
    Seconds(0.25f);
    const float y1 = Hero()->GetTransform()->Position().y;
    Seconds(0.25f);
    const float y2 = Hero()->GetTransform()->Position().y;
    const float held = 4.0f + 9.81f / 60.0f;
    EXPECT_NEAR((y0 - y1) / 0.25f, held, 0.05f);
    EXPECT_NEAR((y1 - y2) / 0.25f, held, 0.05f);
}

// The stuck test: moved less than 0.1 within 0.1 s counts as stuck. Walking at 0.7 per
// second on open ground (0.07 in 0.1 s) he is reported stuck; at 1.1 (0.11) never.
TEST_F(Locomotion, StuckMeansLessThanATenthInATenthOfASecond) {
    struct Case {
        const char* speed;
        bool stuck;
    };
    for (const Case c : {Case{"0.7", true}, Case{"1.1", false}}) {
        SCOPED_TRACE(std::string("moveSpeed ") + c.speed);
        PlayAfresh(LevelBuilder()
                       .Ground(-3, 14)
                       .HeroFields(std::string("\"moveSpeed\": ") + c.speed)
                       .Hero(0)
                       .Check(0)
                       .Finish(3));
        int stuck = 0;
        Hero()->OnStuck.Subscribe([&] { ++stuck; });
        RunUntil([&] { return completed + losing > 0; }, 6.0f);
        EXPECT_EQ(stuck > 0, c.stuck);
        EXPECT_EQ(completed, c.stuck ? 0 : 1);
    }
}

// "LowJump" stays true for 0.5 s of game time after the last frame on the ground, then
// turns false, while he falls from a high ledge.
TEST_F(Locomotion, LowJumpTurnsFalseHalfASecondAfterTheLastGroundedFrame) {
    Play(LevelBuilder().Ground(-3, 2).Ground(2, 14, -12).Hero(0).Check(0).Finish(10, -12));
    engine::Animator* animator = Hero()->GetComponent<engine::Animator>();
    double lastGrounded = -1, lowJumpOff = -1;
    for (int i = 0; i < 5 * 60 && lowJumpOff < 0; ++i) {
        Frames(1);
        if (animator->GetBool("IsGrounded")) lastGrounded = engine::Time::Now();
        if (lastGrounded > 0 && !animator->GetBool("LowJump")) lowJumpOff = engine::Time::Now();
    }
    ASSERT_GT(lastGrounded, 0);
    ASSERT_GT(lowJumpOff, 0);
    EXPECT_NEAR(lowJumpOff - lastGrounded, 0.5, 1.0 / 60 + 1e-4);
    EXPECT_GT(Hero()->GetTransform()->Position().y, -12.0f);  // still in the air: not the landing
}

// A post taller than the highest step he gets up (1.4) stands just beyond a pond he hops. On
// the hop's way down the ground probe (1.2 below his feet) still finds ground, his legs see the
// post and his head clears it, so a step-up begun in the air lifts him over it: as the hero has
// always jumped. With stepUpFromGroundOnly he jumps only from the ground and is stuck against it.
TEST_F(Locomotion, AStepUpInTheAirAfterAHopClimbsAPostTallerThanAStepUnlessHeJumpsOnlyFromTheGround) {
    struct Case {
        const char* fields;
        bool climbs;
    };
    for (const Case c : {Case{"", true}, Case{"\"stepUpFromGroundOnly\": true", false}}) {
        SCOPED_TRACE(*c.fields ? c.fields : "the hero's own fields");
        PlayAfresh(LevelBuilder()
                       .Ground(-5, -0.6f)
                       .Ground(0.6f, 8)
                       .Wall(1.15f, 1.75f, 0, 1.7f)
                       .HeroFields(c.fields)
                       .Hero(-2.6f)
                       .Check(-2.6f)
                       .Finish(2.6f, 1.7f));
        float highest = 0.0f;
        RunUntil(
            [&] {
                highest = std::max(highest, Hero()->GetTransform()->Position().y);
                return completed + losing > 0;
            },
            8.0f);
        EXPECT_EQ(completed, c.climbs ? 1 : 0);
        EXPECT_EQ(losing, c.climbs ? 0 : 1);
        if (c.climbs) {
            EXPECT_GT(highest, 1.7f);
        } else {
            EXPECT_LT(highest, 1.0f);  // the hop's half jump and no more
        }
    }
}
