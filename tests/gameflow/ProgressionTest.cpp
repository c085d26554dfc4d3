#include <map>
#include <set>
#include <tuple>

#include "framework/analytics/AnalyticsKeys.h"
#include "gameflow/GameFixture.h"
#include "game/flow/Constants.h"
#include "game/flow/ProgressRules.h"
#include "game/flow/RandomNoRepeate.h"
#include "platform/storage/StoredSettings.h"
#include "tests/storage/SqliteProbe.h"

using namespace gameflow;
using Keys = Constants::StoredSettingsKeyNames;

namespace {
class Progression : public GameFixture {
protected:
    // Wins the running level and goes on to the next one, as the completion button does.
    void WinAndContinue() {
        Current()->OnLevelCompleted.Invoke();
        // Outlasts the completion screen's 0.5 s wait, during which its button is inert.
        Seconds(0.6f);
        UI()->CompleteScreen()->CompleteButton()->OnPointerClick();
        Frames(1);
    }
    static void Store(const char* key, int v) { engine::StoredSettings::Global().SetInt(key, v); }
};
}  // namespace

TEST_F(Progression, FreshInstallPlaysTheFirstLevelAndReportsItsStart) {
    Start({"a", "b", "c"}, {"b", "c"});
    EXPECT_EQ(CurrentName(), "LevelA");
    EXPECT_EQ(Current()->GetTransform()->Parent()->GetGameObject()->Name(), "Levels");
    EXPECT_NEAR(Current()->GetTransform()->Position().y, 5.0f, 1e-6);  // placed at the parent
    const auto starts = Lines("Analytics - LevelStart:");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts[0].find("levelName: 0 "), std::string::npos) << starts[0];
    EXPECT_NE(starts[0].find("levelDiff: easy"), std::string::npos);
    EXPECT_FALSE(engine::StoredSettings::Global().HasKey(Keys::CURRENT_LEVEL_NUMBER));
}

TEST_F(Progression, AWinBelowTheLastStoresTheNextIndexBeforeAnnouncingIt) {
    Start({"a", "b", "c"}, {"b", "c"});
    // Both start at values the checks reject, so an event that never comes fails the test.
    int storedAtEvent = -1;
    size_t pendingAtEvent = 99;
    // Looks at the store from inside the event, because after the win the values would be the same
    // whichever came first.
    Manager()->OnLevelCompleted.Subscribe([&] {
        storedAtEvent = StoredInt(Keys::CURRENT_LEVEL_NUMBER, -1);
        pendingAtEvent = engine::StoredSettings::Global().PendingCount();
    });
    WinAndContinue();
    EXPECT_EQ(storedAtEvent, 1);
    EXPECT_EQ(pendingAtEvent, 0u);  // flushed before the event
    EXPECT_EQ(CurrentName(), "LevelB");
    EXPECT_EQ(Lines("Analytics - LevelWin:").size(), 1u);
}

TEST_F(Progression, WinningTheLastLevelSwitchesToRandomReplayOnce) {
    Store(Keys::CURRENT_LEVEL_NUMBER, 2);
    Start({"a", "b", "c"}, {"b", "c"});
    EXPECT_EQ(CurrentName(), "LevelC");
    WinAndContinue();
    EXPECT_EQ(StoredInt(Keys::ALL_LEVELS_COMPLETED, 0), 1);
    const int next = StoredInt(Keys::CURRENT_LEVEL_NUMBER, -1);
    EXPECT_TRUE(next == 0 || next == 1);
    EXPECT_EQ(CurrentName(), next == 0 ? "LevelB" : "LevelC");  // the index addresses the pool now
}

TEST_F(Progression, WithASingleLevelTheFirstWinSwitchesAtOnce) {
    Start({"a"}, {"b", "c"});
    WinAndContinue();
    EXPECT_EQ(StoredInt(Keys::ALL_LEVELS_COMPLETED, 0), 1);
    EXPECT_TRUE(CurrentName() == "LevelB" || CurrentName() == "LevelC");
}

TEST_F(Progression, RandomReplayDrawsEveryPoolLevelBeforeAnyRepeats) {
    Store(Keys::ALL_LEVELS_COMPLETED, 1);
    // The level played first comes from this stored index, not from a draw, so index 0 still turns
    // up in the first pass of three.
    Store(Keys::CURRENT_LEVEL_NUMBER, 0);
    Start({"a"}, {"a", "b", "c"});
    for (int pass = 0; pass < 3; ++pass) {
        std::multiset<int> drawn;
        for (int i = 0; i < 3; ++i) {
            WinAndContinue();
            drawn.insert(Manager()->CurrentLevelNumber());
        }
        EXPECT_EQ(drawn, (std::multiset<int>{0, 1, 2})) << "pass " << pass;
    }
}

TEST_F(Progression, DebugModePlaysOneLevelAndStoresNothing) {
    Store(Keys::CURRENT_LEVEL_NUMBER, 2);
    // Index 1 is level b, while the stored 2 would give c, so the name shows which of the two was
    // used.
    Start({"a", "b", "c"}, {"b"}, /*debug=*/true, /*debugLevel=*/1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CurrentName(), "LevelB");
        WinAndContinue();
    }
    EXPECT_EQ(StoredInt(Keys::CURRENT_LEVEL_NUMBER, -1), 2);
    EXPECT_FALSE(engine::StoredSettings::Global().HasKey(Keys::ALL_LEVELS_COMPLETED));
    // the reported number is the stored index, not debugLevel
    EXPECT_NE(Lines("Analytics - LevelStart:").back().find("levelName: 2 "), std::string::npos);
}

TEST_F(Progression, RestartPlaysTheSameTemplateAgainAndStoresNothing) {
    Start({"a", "b"}, {"b"});
    // The Ref reads as null once its level is destroyed, which tells the new copy from the old one
    // although both are named LevelA.
    const engine::Ref<Level> first(Current());
    Manager()->RestartLevel();
    Frames(1);
    EXPECT_EQ(CurrentName(), "LevelA");
    EXPECT_NE(Current(), nullptr);
    EXPECT_EQ(first.Get(), nullptr);  // the old copy is gone after that frame
    EXPECT_EQ(Lines("Analytics - LevelStart:").size(), 2u);
    EXPECT_FALSE(engine::StoredSettings::Global().HasKey(Keys::CURRENT_LEVEL_NUMBER));
}

TEST_F(Progression, AStoredIndexThatDoesNotFitIsRecoveredFrom) {
    Store(Keys::CURRENT_LEVEL_NUMBER, 7);
    Start({"a", "b"}, {"b"});
    EXPECT_EQ(CurrentName(), "LevelA");
    EXPECT_EQ(Lines("LevelManager: stored level 7 does not fit").size(), 1u);
}

TEST_F(Progression, AnEmptyReplayPoolAtTheSwitchFallsBackToTheFullList) {
    // With two levels, the first win moves to index 1 and needs no pool; only the second reaches
    // the empty one.
    Start({"a", "b"}, {});
    WinAndContinue();
    EXPECT_EQ(CurrentName(), "LevelB");
    WinAndContinue();  // last of the list: the switch with nothing to draw from
    EXPECT_EQ(StoredInt(Keys::ALL_LEVELS_COMPLETED, 0), 1);
    EXPECT_EQ(CurrentName(), "LevelA");
    EXPECT_FALSE(Lines("LevelManager: the replay pool is empty").empty());
}

// Runs without the fixture and so without its fixed seed; the checks hold for whatever order the
// numbers come in.
TEST(RandomNoRepeate, DrawsWithoutRepeatsAndRefillsInFull) {
    Tallowmere::Scripts::Utils::RandomNoRepeate r;
    EXPECT_EQ(r.GetAvailable(), -1);  // count 0: nothing to draw
    r.SetCount(4);
    EXPECT_EQ(r.Available(), (std::vector<int32_t>{0, 1, 2, 3}));
    std::set<int> seen;
    for (int i = 0; i < 4; ++i) seen.insert(r.GetAvailable());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(r.Available().empty());
    r.GetAvailable();  // refilled in full, then one drawn
    EXPECT_EQ(r.Available().size(), 3u);
    // GetAvailableAtId: out of range changes nothing
    const auto before = r.Available();
    // Three numbers are left here, but 4 and -1 lie outside even the full set's positions 0 to 3,
    // so they are refused without a refill.
    EXPECT_EQ(r.GetAvailableAtId(4), -1);
    EXPECT_EQ(r.GetAvailableAtId(-1), -1);
    EXPECT_EQ(r.Available(), before);
    r.Init();
    // In a full set, position and number agree. Taking 2 leaves 0, 1, 3, so position 3 is past
    // their end but within the count of 4, which brings the refill.
    EXPECT_EQ(r.GetAvailableAtId(2), 2);
    EXPECT_EQ(r.GetAvailableAtId(3), 3);  // only 3 left: refilled in full, then position 3
}

namespace {

struct OtherRun {
    const char* name;
    std::map<std::string, int> saves;  // what the other run has reached when it saves
};

const OtherRun OTHER_RUNS[] = {
    {"FurtherInTheFullList",
     {{Keys::PLAYER_LEVEL, 3},
      {Keys::CURRENT_LEVEL_NUMBER, 2},
      {"Analytics_TotalLevelStartCounter", 5},
      {"Analytics_LevelIncrementalNumber", 3}}},
    {"HasCompletedTheFullList",
     {{Keys::PLAYER_LEVEL, 5}, {Keys::CURRENT_LEVEL_NUMBER, 0}, {Keys::ALL_LEVELS_COMPLETED, 1}}},
};

// Which other run, and whether it saves before this run's win (else after it).
class TwoRuns : public Progression, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

}  // namespace

// Another run of the game on the same data folder, opened while this one plays, saves
// progress of its own before or after this run's win: whichever saves last, neither the
// progress (counter, index within the full list, completion) nor the analytics counters that
// only grow come out lower than the further of the two runs had them.
TEST_P(TwoRuns, NeverLowerEachOthersProgress) {
    const auto [which, otherSavesFirst] = GetParam();
    const OtherRun& other = OTHER_RUNS[which];
    engine::StoredSettings otherStore;
    ASSERT_TRUE(otherStore.Open(dir.Path()));
    // The other run's game registers the same rules when it starts.
    RegisterProgressKeepRules(otherStore, 3);
    Tallowmere::Scripts::MyAnalytics::RegisterAnalyticsKeepRules(otherStore);
    // The main scene's MyAnalytics registers these when it wakes; this small scene has none.
    Tallowmere::Scripts::MyAnalytics::RegisterAnalyticsKeepRules(engine::StoredSettings::Global());
    Start({"a", "b", "c"}, {"b", "c"});
    for (const auto& [key, value] : other.saves) otherStore.SetInt(key, value);
    if (otherSavesFirst) {
        ASSERT_TRUE(otherStore.Save());
    }
    WinAndContinue();  // this run wins a: index 1, level counter 2, one start counted
    EXPECT_EQ(CurrentName(), "LevelB");
    if (!otherSavesFirst) {
        ASSERT_TRUE(otherStore.Save());
    }
    const std::map<std::string, int> file = engine::testing::SqliteProbe(dir / "settings.db").Rows();
    for (const auto& [key, value] : other.saves) EXPECT_EQ(file.at(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(Progression, TwoRuns,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(OTHER_RUNS)), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<TwoRuns::ParamType>& param) {
                             return std::string(OTHER_RUNS[std::get<0>(param.param)].name) +
                                    (std::get<1>(param.param) ? "SavingFirst" : "SavingLast");
                         });
