#include "game/actors/Enemy.h"
#include "game/actors/Princess.h"
#include "game/actors/rigs/HeroRig.h"
#include "hero/LevelBuilder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"

using namespace herotest;

namespace {
class LevelRun : public LevelTest {
protected:
    // Runs until the level has an outcome or `seconds` passed; returns the time of the outcome (or -1).
    double Outcome(float seconds) {
        return RunUntil([&] { return completed + losing > 0; }, seconds) ? engine::Time::Now() : -1.0;
    }
    // A trap gap he stops before (ground ends at 2, trap below, ground again from 3.2).
    static LevelBuilder TrapGap(int budget) {
        LevelBuilder b;
        b.Budget(budget).Ground(-3, 2).Ground(3.2f, 12).Trap(2, 3.2f, -3).Hero(0).Check(0).Finish(8);
        return b;
    }
    engine::ParticleSystem* Effect(const std::string& path) {
        return Find(path)->GetComponent<engine::ParticleSystem>();
    }
};
}  // namespace

TEST_F(LevelRun, APrincessLevelIsWonWhenTheAttackLands) {
    Play(LevelBuilder().Goal(1).Budget(2).Ground(-3, 12).Hero(0).Check(0).Finish(5).PrincessAt(6));
    ASSERT_TRUE(RunUntil([&] { return Find("Princess/Effects")->ActiveSelf(); }, 5.0f));
    EXPECT_EQ(completed, 0);  // the attack scene: outcome fixed, not yet announced
    level->CutIsMade();       // cuts still count but cannot lose the level now
    level->CutIsMade();
    Seconds(1.55f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Find("Princess/Effects")->ActiveSelf());
    Seconds(1.1f);
    EXPECT_NEAR(Find("Princess/Cage")->GetTransform()->LocalScale().x, 0.0f, 1e-6);
    EXPECT_NEAR(Find("Princess/Cage")->GetTransform()->Position().y, 21.0f, 1e-3);
    EXPECT_TRUE(Effect("Celebration")->IsPlaying());
    // The checks the two cuts started find him standing later, but the outcome was fixed:
    // the level manager, which drops both subscriptions at the first outcome, sees only the win.
    Seconds(4.0f);
    EXPECT_EQ(firstOutcome, "completed");
}

TEST_F(LevelRun, AnEnemyLevelIsWonWhenTheAttackLands) {
    Play(LevelBuilder().Goal(2).Ground(-3, 12).Hero(0).Check(0).Finish(5).EnemyAt(6));
    ASSERT_TRUE(RunUntil([&] { return Effect("Enemy/Damage")->IsPlaying(); }, 5.0f));
    EXPECT_EQ(completed, 0);
    Seconds(0.5f);
    const float facing = Find("Enemy")->GetTransform()->EulerAngles().y;
    EXPECT_NEAR(facing, 270.0f, 0.5f);  // turned left, to the hero
    Seconds(1.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Effect("Enemy/Damage")->IsPlaying());
    EXPECT_TRUE(Effect("Enemy/Death")->IsPlaying());
}

// The enemy turns to the hero: right when he stands to its right, left when he stands to
// its left or level with it.
TEST_F(LevelRun, TheEnemyTurnsToTheHeroAndLeftWhenLevelWithHim) {
    struct Case {
        float heroX;   // the enemy stands at 6
        float facing;  // its Euler y afterwards
    };
    for (const Case c : {Case{3, 270}, Case{6, 270}, Case{9, 90}}) {
        SCOPED_TRACE("hero at x " + std::to_string(c.heroX));
        PlayAfresh(LevelBuilder().Goal(2).Ground(-3, 12).Hero(0).Finish(11).EnemyAt(6));
        const engine::Vector3 p = Hero()->GetTransform()->Position();
        Hero()->GetTransform()->SetPosition({c.heroX, p.y, p.z});
        Find("Enemy")->GetComponent<Enemy>()->RotateToCharacter();
        Seconds(0.5f);
        EXPECT_NEAR(Find("Enemy")->GetTransform()->EulerAngles().y, c.facing, 0.5f);
        EXPECT_TRUE(Effect("Enemy/Damage")->IsPlaying());
    }
}

TEST_F(LevelRun, EnteringATrapLosesAndPlaysTheFall) {
    Play(LevelBuilder().Ground(-3, 12).Trap(2, 3, 0.8f).Hero(0).Check(0).Finish(8));
    EXPECT_GT(Outcome(5.0f), 0);
    EXPECT_EQ(losing, 1);
    EXPECT_FALSE(Hero()->IsMoved());
    Frames(2);
    EXPECT_EQ(Hero()->GetComponent<engine::Animator>()->CurrentState(), HeroState::Fall);
}

// Walking off the diorama is lost as a fall into a trap once he is FALL_MARGIN below
// the level's lowest solid (not a soft lock); a drop onto lower ground is no fall.
TEST_F(LevelRun, FallingOffTheLevelLosesAsIntoATrap) {
    struct Case {
        const char* name;
        LevelBuilder level;
        const char* outcome;
    };
    const Case cases[] = {
        {"off the end of the ground", LevelBuilder().Ground(-3, 2).Hero(0).Check(0).Finish(8), "losing"},
        {"down a gap with nothing below", LevelBuilder().Ground(-3, 2).Ground(6, 12).Hero(0).Check(0).Finish(8),
         "losing"},
        {"down onto lower ground", LevelBuilder().Ground(-3, 2).Ground(2, 12, -3).Hero(0).Check(0).Finish(8, -3),
         "completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayAfresh(c.level);
        EXPECT_GT(Outcome(10.0f), 0);
        EXPECT_EQ(firstOutcome, c.outcome);
        Frames(2);
        EXPECT_EQ(completed + losing, 1);
        if (std::string(c.outcome) == "losing") {
            EXPECT_FALSE(Hero()->IsMoved());
            EXPECT_EQ(Hero()->GetComponent<engine::Animator>()->CurrentState(), HeroState::Fall);
            // Lost where he went over the edge: the lowest solid's bottom is at -1.
            EXPECT_LT(Hero()->GetTransform()->Position().y, -1.0f - Level::FALL_MARGIN);
            EXPECT_GT(Hero()->GetTransform()->Position().y, -1.0f - Level::FALL_MARGIN - 1.0f);
        }
    }
}

TEST_F(LevelRun, StoppingBeforeAGapWithNoCutLeftLosesAtOnce) {
    Play(TrapGap(1));
    Seconds(0.5f);
    level->CutIsMade();  // the last cut, made while he walks: he stops at the gap with none left
    const double lost = Outcome(5.0f);
    EXPECT_EQ(losing, 1);
    EXPECT_LT(lost, 2.0);  // at the stop, before the first check after the cut
}

TEST_F(LevelRun, TheLastCutWhileHeStandsBeforeAGapSetsHimGoingAndTheNextStopLoses) {
    Play(TrapGap(1));
    ASSERT_TRUE(RunUntil([&] { return !Hero()->IsMoved() && Hero()->GetTransform()->Position().x > 1; }, 4.0f));
    EXPECT_EQ(losing, 0);
    const double cut = engine::Time::Now();
    level->CutIsMade();
    const double lost = Outcome(5.0f);
    EXPECT_EQ(losing, 1);
    EXPECT_NEAR(lost - cut, 2.0, 0.1);  // walked on at 2 s and stopped again at once
}

TEST_F(LevelRun, AfterTheLastCutAWalkingHeroPassesEveryCheck) {
    Play(LevelBuilder().Budget(1).Ground(-3, 30).Hero(0).Check(0).Finish(20));
    Seconds(0.5f);
    level->CutIsMade();
    EXPECT_GT(Outcome(12.0f), 0);
    EXPECT_EQ(completed, 1);
    Seconds(4.0f);  // the pending check never fires after a win
    EXPECT_EQ(losing, 0);
}

TEST_F(LevelRun, TheLastCutBeforeAnyCheckTriggerLosesTwoSecondsLater) {
    Play(LevelBuilder().Budget(1).Ground(-3, 12).Hero(0).Finish(8));  // no check trigger sets him going
    const double cut = engine::Time::Now();
    level->CutIsMade();
    const double lost = Outcome(5.0f);
    EXPECT_EQ(losing, 1);
    EXPECT_NEAR(lost - cut, 2.0, 1.0 / 60 + 1e-6);
}

// A hero carried through a door is under way, not standing: a check after the last cut that
// falls within the transfer finds him walking (at a low frame rate the check lands there as
// often as not), and he goes on to win.
TEST_F(LevelRun, ACheckThatFallsWithinADoorTransferFindsHimUnderWay) {
    // First run: when does the transfer start?
    double transferStart = -1;
    {
        Play(LevelBuilder().Budget(1).Ground(-3, 12).Ground(14, 20).Door(11, 15).Hero(0).Check(0).Finish(18));
        RunUntil(
            [&] {
                if (Hero()->InDoorTransfer()) transferStart = engine::Time::Now();
                return transferStart > 0;
            },
            8.0f);
        ASSERT_GT(transferStart, 4.0);
        scene.Clear(false);
        engine::Time::Reset();
        completed = losing = firstCut = 0;
        firstOutcome.clear();
    }
    Play(LevelBuilder().Budget(1).Ground(-3, 12).Ground(14, 20).Door(11, 15).Hero(0).Check(0).Finish(18));
    // The last cut while he walks: the first check (with the push on of the same moment) passes,
    // the second comes 0.2 s into the transfer.
    RunUntil([&] { return engine::Time::Now() >= transferStart - 4.0 + 0.2; }, 6.0f);
    level->CutIsMade();
    RunUntil([&] { return Hero()->InDoorTransfer(); }, 6.0f);
    RunUntil([&] { return !Hero()->InDoorTransfer(); }, 2.0f);
    EXPECT_EQ(losing, 0) << "the check within the transfer found him standing";
    Outcome(6.0f);
    EXPECT_EQ(firstOutcome, "completed");
}

// A lost level stays lost: nothing that comes after the loss sets the hero going again, not
// the end of a door transfer that the loss fell within, nor a check trigger he enters later.
TEST_F(LevelRun, NothingAfterALossSetsTheHeroGoingAgain) {
    struct Case {
        const char* name;
        LevelBuilder level;
        bool lastCutAtOnce;  // the level's one cut made in the first frame (lost 2 s later, standing)
    };
    const Case cases[] = {
        // The exit door stands in a trap: he falls into it as the transfer places him there.
        {"a trap at the exit door, entered during the transfer",
         LevelBuilder().Ground(-3, 4).Ground(6, 14).Door(3, 8).Trap(7.5f, 8.5f, 0.5f).Hero(0).Check(0).Finish(12),
         false},
        // He drops from high above onto the check trigger, 2.4 s in: after the check has lost the level.
        {"a check trigger entered after the loss",
         LevelBuilder().Budget(1).Ground(-3, 12).Hero(0, 30).Check(0).Finish(8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayAfresh(c.level);
        if (c.lastCutAtOnce) level->CutIsMade();
        ASSERT_TRUE(RunUntil([&] { return losing > 0; }, 8.0f));
        const float lostAtX = Hero()->GetTransform()->Position().x;
        Seconds(5.0f);
        EXPECT_FALSE(Hero()->IsMoved());
        EXPECT_NEAR(Hero()->GetTransform()->Position().x, lostAtX, 0.5f) << "he walked on after the loss";
        EXPECT_EQ(losing, 1);
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(LevelRun, WithABudgetOfZeroCutsStartNoCheckAndTheFirstStopBeforeAGapLoses) {
    Play(TrapGap(0));
    level->CutIsMade();  // nothing to count down: no check follows
    Seconds(0.3f);
    EXPECT_EQ(losing, 0);
    Outcome(5.0f);
    EXPECT_EQ(losing, 1);
    EXPECT_LT(Hero()->GetTransform()->Position().x, 2.0f);
}

TEST_F(LevelRun, OnlyTheFirstOfSeveralCheckTriggersCounts) {
    Play(LevelBuilder().Ground(-3, 12).Hero(0).Check(0).Check(2).Check(4).Finish(8));
    Outcome(6.0f);
    EXPECT_EQ(firstCut, 1);
    EXPECT_EQ(completed, 1);
}

// Each way of losing is told apart for the losing screen: the trap, the gap he cannot jump,
// a wall he is stuck at, and being stuck at the bottom of a pit he walked off into.
TEST_F(LevelRun, TheLossSaysWhyTheLevelWasLost) {
    struct Case {
        const char* name;
        LevelBuilder layout;
        bool cutWhileWalking;  // make the last cut half a second in
        LossReason reason;
    };
    const Case cases[] = {
        {"trap", LevelBuilder().Ground(-3, 12).Trap(2, 3, 0.8f).Hero(0).Check(0).Finish(8), false, LossReason::Trap},
        {"trap gap, no cut left", TrapGap(1), true, LossReason::CannotJump},
        {"wall", LevelBuilder().Ground(-3, 12).Wall(2, 3, 0, 3).Hero(0).Check(0).Finish(8), false, LossReason::Stuck},
        {"pit",
         LevelBuilder().Ground(-3, 2).Ground(2, 5, -2).Wall(5, 6, -2, 3).Ground(6, 12).Hero(0).Check(0).Finish(9),
         false, LossReason::Fell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.layout);
        EXPECT_EQ(level->LossReason(), LossReason::None);
        if (c.cutWhileWalking) {
            Seconds(0.5f);
            level->CutIsMade();
        }
        EXPECT_GT(Outcome(8.0f), 0) << "no outcome";
        EXPECT_EQ(losing, 1);
        EXPECT_EQ(level->LossReason(), c.reason);
        scene.Destroy(level->GetGameObject());  // the next case starts in an empty world
        Frames(1);
        completed = losing = 0;
    }
}
