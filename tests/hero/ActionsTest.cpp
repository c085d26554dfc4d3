#include <algorithm>
#include <cmath>
#include <set>

#include "hero/LevelBuilder.h"
#include "platform/time/Time.h"

using namespace herotest;

using Actions = LevelTest;

// Carried through the door he is under way along his path (IsMoved) from the walk in to
// the walk out: the level's checks find him walking, not standing.
TEST_F(Actions, ADoorCarriesHimOverWithOneDirectPlacementAndHeIsUnderWayMeanwhile) {
    Play(LevelBuilder().Ground(-3, 4).Ground(6, 14).Door(3, 8).Hero(0).Check(0).Finish(12));
    int jumps = 0, framesCarried = 0, framesStandingOnTheWay = 0;
    engine::Vector3 last = Hero()->GetTransform()->Position();
    for (int i = 0; i < 8 * 60 && !completed && !losing; ++i) {
        Frames(1);
        const engine::Vector3 p = Hero()->GetTransform()->Position();
        if (engine::Vector3::Distance(p, last) > 0.5f) ++jumps;  // a placement, not a walk or a tween step
        if (Hero()->InDoorTransfer()) ++framesCarried;
        if (!Hero()->IsMoved() && firstCut == 1 && !completed) ++framesStandingOnTheWay;  // set going, not yet won
        last = p;
    }
    EXPECT_EQ(jumps, 1);                          // set directly once, onto the transfer point
    EXPECT_NEAR(framesCarried / 60.0, 0.6, 0.1);  // the four waits of 0.15 s
    EXPECT_EQ(framesStandingOnTheWay, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(losing, 0);
}

// The window runs on measured frame times. However they fall, the transfer places him on
// the exit side once and nothing carries him back to the entry door afterwards. Each
// pattern repeats from every offset, so that each of its frame times once starts the transfer.
TEST_F(Actions, ADoorTransferPlacesHimOnceWhateverTheFrameTimes) {
    const std::vector<std::vector<float>> patterns = {
        {1.0f / 60},                                 // the headless frame time
        {1.0f / 120, 0.045f},                        // fast and slow frames in turn
        {1.0f / 60, 1.0f / 60, 1.0f / 60, 0.14f},    // a long stall every fourth frame
        {0.002f, 1.0f / 30, 1.0f / 60, 1.0f / 120},  // all over the place
    };
    for (size_t n = 0; n < patterns.size(); ++n) {
        for (size_t offset = 0; offset < patterns[n].size(); ++offset) {
            SCOPED_TRACE("frame time pattern " + std::to_string(n) + " from " + std::to_string(offset));
            PlayAfresh(LevelBuilder().Ground(-3, 4).Ground(6, 14).Door(3, 8).Hero(0).Check(0).Finish(12));
            // The doors are at x 3 and 8 with a gap in the ground between them: only the
            // placement takes him across x 5.
            int crossings = 0;
            float lowestAfterPlacement = 100.0f;
            float lastX = Hero()->GetTransform()->Position().x;
            for (size_t i = offset; engine::Time::Now() < 8.0 && !completed && !losing; ++i) {
                scene.RunFrame(patterns[n][i % patterns[n].size()]);
                const float x = Hero()->GetTransform()->Position().x;
                if ((lastX < 5.0f) != (x < 5.0f)) ++crossings;
                if (crossings > 0) lowestAfterPlacement = std::min(lowestAfterPlacement, x);
                lastX = x;
            }
            EXPECT_EQ(crossings, 1);
            EXPECT_GT(lowestAfterPlacement, 7.5f);  // never back at the entry door
            EXPECT_EQ(completed, 1);
        }
    }
}

// The entry leaf opens to world (0, 90, 0), the exit leaf to (0, -90, 0), each back to
// its closed pose afterwards: the way the hero goes through, not the other.
TEST_F(Actions, TheDoorLeavesOpenTheirOwnWayAndClose) {
    Play(LevelBuilder().Ground(-3, 4).Ground(6, 14).Door(3, 8).Hero(0).Check(0).Finish(12));
    using engine::Quaternion;
    struct Leaf {
        const char* path;
        Quaternion open;
        float nearestOpen = 360, nearestOtherWay = 360;  // degrees, over the run
    };
    Leaf leaves[] = {{"Door/FirstLeaf", Quaternion::Euler(0, 90, 0)},
                     {"Door/SecondLeaf", Quaternion::Euler(0, -90, 0)}};
    const Quaternion closed = Find("Door/FirstLeaf")->GetTransform()->Rotation();
    for (int i = 0; i < 8 * 60 && !completed; ++i) {
        Frames(1);
        for (Leaf& leaf : leaves) {
            const Quaternion r = Find(leaf.path)->GetTransform()->Rotation();
            const Quaternion otherWay = leaf.open * Quaternion::Euler(0, 180, 0);
            leaf.nearestOpen = std::min(leaf.nearestOpen, Quaternion::Angle(r, leaf.open));
            leaf.nearestOtherWay = std::min(leaf.nearestOtherWay, Quaternion::Angle(r, otherWay));
        }
    }
    ASSERT_EQ(completed, 1);
    for (const Leaf& leaf : leaves) {
        SCOPED_TRACE(leaf.path);
        EXPECT_LT(leaf.nearestOpen, 0.5f);
        EXPECT_GT(leaf.nearestOtherWay, 60.0f);  // 90 when closed, 180 when open
        EXPECT_LT(Quaternion::Angle(Find(leaf.path)->GetTransform()->Rotation(), closed), 0.5f);
    }
}

TEST_F(Actions, FinishDrawsZeroOrOneAndNeverTwo) {
    Play(LevelBuilder().Ground(-3, 9).Hero(0).Finish(6));
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        Hero()->Finish();
        drawn.insert(Hero()->GetComponent<engine::Animator>()->GetInteger("FinishNumber"));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
    EXPECT_FALSE(Hero()->GetComponent<engine::Animator>()->GetBool("Movement"));
}

TEST_F(Actions, EachAttackRaisesOnAttackedOneAndAHalfSecondsLater) {
    Play(LevelBuilder().Ground(-3, 9).Hero(0).Finish(6));
    std::vector<double> times;
    Hero()->OnAttacked.Subscribe([&] { times.push_back(engine::Time::Now()); });
    const double t0 = engine::Time::Now();
    Hero()->Attack();
    Seconds(0.5f);
    Hero()->Attack();
    Seconds(2.0f);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0] - t0, 1.5, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(times[1] - t0, 2.0, 1.0 / 60 + 1e-6);
}

TEST_F(Actions, StopKeepsTheMovementParameter) {
    Play(LevelBuilder().Ground(-3, 9).Hero(0).Finish(6));
    Hero()->FollowTheGoal();
    Hero()->Stop();
    EXPECT_FALSE(Hero()->IsMoved());
    EXPECT_TRUE(Hero()->GetComponent<engine::Animator>()->GetBool("Movement"));
}
