// The analytics reporter: counters, loop number and random flag, the level
// timer, and every report checked against the exact debug line, social event
// and parameter map (through the recording SDKs).

#include <functional>

#include "FrameworkTest.h"

using namespace frameworktest;
using engine::AnalyticsParameters;
using engine::AnalyticsValue;
using Tallowmere::Scripts::MyAnalytics::LevelLengthTimer;
using Tallowmere::Scripts::MyAnalytics::MyAnalytics;

namespace {

// Builds the reporter's scene and reads back what it produced: debug lines, social events and
// analytics calls. The helpers count from the last Clear, so a test clears just before the report
// it wants to examine.
class MyAnalyticsTest : public FrameworkTest {
protected:
    // The scene's reporter (loads the counters on wake) and, optionally, its level timer.
    void BuildScene(bool withTimer = true) {
        engine::GameObject* go = scene_.CreateGameObject("Analytics");
        // The counters are loaded at this point, so a test that needs other starting values calls
        // Store before BuildScene.
        go->AddComponent<MyAnalytics>();
        if (withTimer) go->AddComponent<LevelLengthTimer>();
        scene_.RunFrame(FRAME);
    }
    static void Store(const char* key, int value) { engine::StoredSettings::Global().SetInt(key, value); }
    // The fallback of -99 tells a key that was not written from a stored 0, which is a real value
    // for the previous level number.
    static int Stored(const char* key) { return engine::StoredSettings::Global().GetInt(key, -99); }

    // The one event reported since the last Clear, which must be followed by a send request.
    const engine::RecordingAnalyticsService::Call& OnlyEvent() {
        // The result refers into the recorder's list, so it must be used before the next Clear or
        // report changes that list.
        const auto& calls = Analytics().calls;
        EXPECT_EQ(calls.size(), 2u);
        // The size is tested first, so the indexing is not reached when calls are missing.
        EXPECT_TRUE(calls.size() == 2 && !calls[0].isSend && calls[1].isSend) << "event then send";
        // Gives the function something valid to refer to when nothing was reported, so the test
        // goes on to fail in its comparisons.
        static const engine::RecordingAnalyticsService::Call none;
        return calls.empty() ? none : calls[0];
    }
    // All three records are emptied together. A report left behind would give OnlyEvent four calls
    // instead of two, and old lines or social events would join the new ones.
    void Clear() {
        Analytics().calls.clear();
        Social().calls.clear();
        ClearLog();
    }
    std::string LastLine() { return LogLines().empty() ? std::string() : LogLines().back(); }

    // The order of the list matters: the tests compare whole lists and also read by position, with
    // the loop number at index 4 and the random flag at index 5. The difficulty is passed as a
    // general value so that it can also be absent.
    static AnalyticsParameters LevelKeys(int level, int name, int count, AnalyticsValue diff, int loop, bool random) {
        return {{"level", level},     {"level_name", name},    {"level_count", count}, {"level_diff", std::move(diff)},
                {"level_loop", loop}, {"level_random", random}};
    }
    // Works on its own copy and appends after the six level keys, which puts the result at index
    // 6, the time at 7 and the progress at 8.
    static AnalyticsParameters FinishKeys(AnalyticsParameters keys, const char* result, float time, int progress) {
        keys.push_back({"result", std::string(result)});
        keys.push_back({"time", time});
        keys.push_back({"progress", progress});
        return keys;
    }

    engine::Scene scene_;
};

const std::string EASY = "easy";

}  // namespace

TEST_F(MyAnalyticsTest, FirstEverStartReportsLevelOneAndStoresTheCounters) {
    BuildScene();
    MyAnalytics::SetUniqueLevelsCount(10);
    // The argument is the level's name, 0, while the reported level is a running number that
    // starts at 1. Name 0 must count as a new level even though nothing was stored before. The
    // loop number is 1 / 10 = 0.
    MyAnalytics::LevelStart(0, EASY);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Analytics - LevelStart: currentLevel: 1 levelName: 0 "
                                                    "totalLevelsPlayed: 1 levelLoop: 0 levelDiff: easy "
                                                    "levelRandom: False"}));
    EXPECT_EQ(Social().AppEvents(), (std::vector<std::string>{"game_start"}));
    const auto& event = OnlyEvent();
    EXPECT_EQ(event.name, "level_start");
    EXPECT_EQ(event.parameters, LevelKeys(1, 0, 1, EASY, 0, false));
    EXPECT_EQ(Stored("Analytics_TotalLevelStartCounter"), 1);
    EXPECT_EQ(Stored("Analytics_LevelPreviousNumber"), 0);
    EXPECT_EQ(Stored("Analytics_LevelIncrementalNumber"), 1);
}

TEST_F(MyAnalyticsTest, RestartCountsAStartButNotANewLevel) {
    // Seeds the state of an earlier session: running number 4, 6 starts, last level 3. Starting 3
    // again gives number 4 and 7 starts, starting 4 gives 5 and 8, and restarting 4 gives 5 and 9.
    Store("Analytics_LevelIncrementalNumber", 4);
    Store("Analytics_TotalLevelStartCounter", 6);
    Store("Analytics_LevelPreviousNumber", 3);
    BuildScene();
    MyAnalytics::SetUniqueLevelsCount(10);
    MyAnalytics::LevelStart(3, EASY);  // the same level as before the app was reopened
    EXPECT_EQ(OnlyEvent().parameters, LevelKeys(4, 3, 7, EASY, 0, false));
    Clear();
    MyAnalytics::LevelStart(4, EASY);
    EXPECT_EQ(OnlyEvent().parameters, LevelKeys(5, 4, 8, EASY, 0, false));
    Clear();
    MyAnalytics::LevelStart(4, EASY);  // restart
    EXPECT_EQ(OnlyEvent().parameters, LevelKeys(5, 4, 9, EASY, 0, false));
    // The stored values must match the last report, because the next launch continues from them.
    EXPECT_EQ(Stored("Analytics_LevelIncrementalNumber"), 5);
    EXPECT_EQ(Stored("Analytics_TotalLevelStartCounter"), 9);
    EXPECT_EQ(Stored("Analytics_LevelPreviousNumber"), 4);
}

TEST_F(MyAnalyticsTest, RandomFlagFollowsTheStartCounterRestartsIncluded) {
    struct Case {
        bool randomizer;
        // With 10 unique levels the flag turns true when the start counter exceeds 10: starts 1 to
        // 10 give false and start 11 gives true. With the randomizer off it stays false
        // throughout.
        std::vector<bool> expected;  // random flag of starts 1..11
    };
    const Case cases[] = {
        {true, {false, false, false, false, false, false, false, false, false, false, true}},
        {false, std::vector<bool>(11, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.randomizer ? "randomizer on" : "randomizer off");
        // The reporter's state is static and its counters are also stored, so both are cleared.
        // Otherwise the second row would begin at start 12 instead of 1.
        MyAnalytics::ResetForTests();
        ClearFrameworkKeys();
        MyAnalytics::SetUniqueLevelsCount(10);
        MyAnalytics::SetLevelsRandomizer(c.randomizer);
        std::vector<bool> flags;
        for (int start = 1; start <= 11; ++start) {
            Clear();
            // Restarts hold the running level number at 5 while the start counter climbs to 11. A
            // true flag at the last start can therefore come from the start counter alone.
            MyAnalytics::LevelStart(start <= 5 ? start : 5, EASY);  // starts 6..11 restart level 5
            flags.push_back(std::get<bool>(OnlyEvent().parameters.at(5).value));
        }
        EXPECT_EQ(flags, c.expected);
        // The start line ends with the flag. Five characters are compared, so the shorter "True"
        // is matched together with the space before it.
        EXPECT_EQ(LastLine().substr(LastLine().size() - 5), c.randomizer ? " True" : "False");
    }
}

TEST_F(MyAnalyticsTest, LoopNumberIsTheIncrementalNumberDividedByTheUniqueCount) {
    struct Case {
        // Starting a new level adds 1 before the division. A stored 24 becomes 25 and 25 / 10 = 2,
        // 9 becomes 10 and gives 1, and 8 becomes 9 and gives 0.
        int storedIncremental;  // before the start of a new level
        int uniqueCount;
        int expectedLoop;
    };
    const Case cases[] = {
        {24, 10, 2},                      // the 25th new level: loop 2
        {9, 10, 1},                       // the 10th: one pass done
        {8, 10, 0},  {24, INT32_MAX, 0},  // before SetUniqueLevelsCount
        {24, 0, 0},                       // no unique levels: loop 0, no division
        {24, -3, 0},                      // a negative count: loop 0 as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedIncremental << " / " << c.uniqueCount);
        MyAnalytics::ResetForTests();
        ClearFrameworkKeys();
        Store("Analytics_LevelIncrementalNumber", c.storedIncremental);
        engine::Scene scene;
        // Each row needs its own component, since waking it is what loads the number stored just
        // above. No frame has to run for that.
        scene.CreateGameObject("Analytics")->AddComponent<MyAnalytics>();
        // INT32_MAX marks the row in which the setter is not called, so the reporter's own default
        // count is what gets tested.
        if (c.uniqueCount != INT32_MAX) MyAnalytics::SetUniqueLevelsCount(c.uniqueCount);
        Clear();
        // The keys were cleared and no previous level was stored again, so level 7 counts as new
        // and the running number rises by 1.
        MyAnalytics::LevelStart(7, EASY);
        EXPECT_EQ(std::get<int32_t>(OnlyEvent().parameters.at(4).value), c.expectedLoop);
        EXPECT_NE(LastLine().find(" levelLoop: " + std::to_string(c.expectedLoop) + " "), std::string::npos)
            << LastLine();
    }
    // With a count of 0 or below every start counts as a random replay (the plain comparison).
    EXPECT_EQ(std::get<bool>(OnlyEvent().parameters.at(5).value), true);
}

TEST_F(MyAnalyticsTest, FailureBeforeAnyStartReportsTheLoadedCountersAndNoDifficulty) {
    Store("Analytics_LevelIncrementalNumber", 5);
    Store("Analytics_TotalLevelStartCounter", 7);
    Store("Analytics_LevelPreviousNumber", 3);
    BuildScene();
    // The level name comes from the levels started in this run, so it is 0 and the stored previous
    // level 3 does not appear. The difficulty is still unset: the line prints nothing after
    // "levelDiff:", while the parameter map keeps the key with an empty value.
    MyAnalytics::LevelFailed(0, 0);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Analytics - LevelFailed: currentLevel: 5 levelName: 0 "
                                                    "totalLevelsPlayed: 7 levelDiff:  levelLoop: 0 "
                                                    "levelRandom: False score: 0 time: 0 progress: 0"}));
    EXPECT_EQ(Social().AppEvents(), (std::vector<std::string>{"game_end"}));
    const auto& event = OnlyEvent();
    EXPECT_EQ(event.name, "level_finish");
    EXPECT_EQ(event.parameters, FinishKeys(LevelKeys(5, 0, 7, std::monostate{}, 0, false), "lose", 0.0f, 0));
    EXPECT_EQ(Stored("Analytics_TotalLevelStartCounter"), 7);  // no counter changes
}

TEST_F(MyAnalyticsTest, WinTimeCountsWholeSecondsOfGameTime) {
    struct Case {
        double playSeconds;
        float expectedTime;
        const char* expectedText;
    };
    // Fractions are cut off, not rounded: 2.75 seconds are reported as 2, and half a second as 0.
    const Case cases[] = {{0.5, 0.0f, "0"}, {2.75, 2.0f, "2"}, {3.0, 3.0f, "3"}, {61.0, 61.0f, "61"}};
    BuildScene();
    MyAnalytics::SetUniqueLevelsCount(10);
    // The level goes up by one per row so that every start is a new level and has no restart in
    // between. The running number and the start counter then both equal the level minus 3, from 1
    // for level 4 to 4 for level 7.
    int level = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playSeconds);
        MyAnalytics::LevelStart(level, EASY);
        RunUntil(scene_, engine::Time::Now() + c.playSeconds);
        // Discards the start's own report, so the win is the one event OnlyEvent finds.
        Clear();
        MyAnalytics::LevelWin(0);
        const int incremental = level - 3;
        EXPECT_EQ(LastLine(), "Analytics - LevelWin: currentLevel: " + std::to_string(incremental) + " levelName: " +
                                  std::to_string(level) + " totalLevelsPlayed: " + std::to_string(incremental) +
                                  " score: 0 time: " + c.expectedText + " progress: 100 levelDiff: easy");
        EXPECT_EQ(OnlyEvent().parameters,
                  FinishKeys(LevelKeys(incremental, level, incremental, EASY, 0, false), "win", c.expectedTime, 100));
        EXPECT_EQ(Social().AppEvents(), (std::vector<std::string>{"game_end"}));
        // Frozen at the finish until the next start.
        RunUntil(scene_, engine::Time::Now() + 5);
        EXPECT_EQ(LevelLengthTimer::Value(), c.expectedTime);
        ++level;
    }
}

TEST_F(MyAnalyticsTest, LongLevelTimePrintsAsAPlainWholeNumber) {
    BuildScene();
    MyAnalytics::LevelStart(1, EASY);
    // 100000 is a value whose shortest float text is 1e+05, so it reveals whether the line prints
    // plain digits. One-second frames reach it by running the timer through 100000 steps.
    for (int second = 0; second < 100000; ++second) scene_.RunFrame(1.0f);
    Clear();
    MyAnalytics::LevelWin(0);
    EXPECT_NE(LastLine().find(" time: 100000 progress: 100 "), std::string::npos) << LastLine();
}

TEST_F(MyAnalyticsTest, FailureSendsItsProgressAndTheScoreOnlyInTheLine) {
    BuildScene();
    MyAnalytics::SetUniqueLevelsCount(10);
    MyAnalytics::LevelStart(2, EASY);
    RunUntil(scene_, engine::Time::Now() + 1.5);
    Clear();
    // The progress comes first and the score second. The 7 appears in the line but has no key in
    // the map, and 1.5 seconds of play are reported as 1.
    MyAnalytics::LevelFailed(40, 7);
    EXPECT_EQ(LastLine(),
              "Analytics - LevelFailed: currentLevel: 1 levelName: 2 totalLevelsPlayed: 1 levelDiff: easy "
              "levelLoop: 0 levelRandom: False score: 7 time: 1 progress: 40");
    EXPECT_EQ(OnlyEvent().parameters, FinishKeys(LevelKeys(1, 2, 1, EASY, 0, false), "lose", 1.0f, 40));
}

TEST_F(MyAnalyticsTest, WithoutALevelTimerEveryFinishReportsTimeZero) {
    BuildScene(false);
    MyAnalytics::LevelStart(1, EASY);
    // Game time does pass here, so the zero below comes from the absent timer and not from a level
    // without length.
    RunUntil(scene_, engine::Time::Now() + 4);
    Clear();
    MyAnalytics::LevelWin(0);
    // Index 7 is the time: it follows the six level keys and the result.
    EXPECT_EQ(std::get<float>(OnlyEvent().parameters.at(7).value), 0.0f);
}

TEST_F(MyAnalyticsTest, DisabledTimerStopsListening) {
    BuildScene();
    auto* timer = scene_.FindByPath("Analytics")->GetComponent<LevelLengthTimer>();
    timer->SetEnabled(false);
    EXPECT_EQ(MyAnalytics::OnLevelStart.Count(), 1u);  // only the built-in no-op subscriber
    MyAnalytics::LevelStart(1, EASY);
    RunUntil(scene_, engine::Time::Now() + 2);
    // The disabled timer did not hear the start, so two seconds of play leave its value at 0.
    EXPECT_EQ(LevelLengthTimer::Value(), 0.0f);
}

TEST_F(MyAnalyticsTest, StartReportsInOrderLineThenEventThenSocialThenAnalytics) {
    BuildScene();
    std::vector<std::string> order;
    // Both handlers note how much had been recorded at the moment they ran, which fixes their
    // place in the report: after the debug line, but before the social and analytics calls.
    MyAnalytics::OnLevelStart.Subscribe([&] {
        order.push_back("OnLevelStart lines=" + std::to_string(LogLines().size()) +
                        " social=" + std::to_string(Social().calls.size()) +
                        " analytics=" + std::to_string(Analytics().calls.size()));
    });
    MyAnalytics::OnLevelFinish.Subscribe([&] {
        order.push_back("OnLevelFinish lines=" + std::to_string(LogLines().size()) +
                        " social=" + std::to_string(Social().calls.size()) +
                        " analytics=" + std::to_string(Analytics().calls.size()));
    });
    // Nothing is cleared between the two reports, so the counts add up. When the finish handler
    // runs there are two lines, but the one social event and the two analytics calls, event and
    // send, still belong to the start.
    MyAnalytics::LevelStart(1, EASY);
    MyAnalytics::LevelWin(0);
    EXPECT_EQ(order, (std::vector<std::string>{"OnLevelStart lines=1 social=0 analytics=0",
                                               "OnLevelFinish lines=2 social=1 analytics=2"}));
}

// No scene is built: these reports are static calls and work here without a reporter component.
TEST_F(MyAnalyticsTest, OtherReportsTable) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> lines;
        std::vector<std::string> socialEvents;
        const char* eventName;  // null: no analytics event
        AnalyticsParameters parameters;
    };
    // The rows also fix what is left out. The ad result "watched" is sent but missing from the
    // line, the second argument of Log appears nowhere, and NewHighScore leaves no trace in any of
    // the three records.
    const Case cases[] = {
        {"LevelUp",
         [] { MyAnalytics::LevelUp(6); },
         {"Analytics - LevelUp: 6"},
         {"levelUp"},
         "level_up",
         {{"level", 6}}},
        {"Tutorial",
         [] { MyAnalytics::Tutorial(2); },
         {"Analytics - Tutorial: 2"},
         {"tutorial: step_name - 2"},
         "tutorial",
         {{"step_name", 2}}},
        {"AdsEvent",
         [] { MyAnalytics::AdsEvent("ad_watch", "rewarded", "shop", "watched", true); },
         {"Ads Event: ad_watch rewarded shop True"},
         {},
         "ad_watch",
         {{"ad_type", std::string("rewarded")},
          {"placement", std::string("shop")},
          {"result", std::string("watched")},
          {"connection", true}}},
        {"SkinUnlockEvent",
         [] { MyAnalytics::SkinUnlockEvent("knight", "coins"); },
         {"SkinUnlockEvent: knight coins"},
         {},
         "skin_unlock",
         {{"skinName", std::string("knight")}, {"unlockType", std::string("coins")}}},
        {"Log", [] { MyAnalytics::Log("opened", "ignored"); }, {"Analytics - Log: opened"}, {}, nullptr, {}},
        {"OnAdsShowInterstitial",
         [] { MyAnalytics::OnAdsShowInterstitial(); },
         {},
         {"ad_shown_interstitial"},
         nullptr,
         {}},
        {"OnAdsShowBanner", [] { MyAnalytics::OnAdsShowBanner(); }, {}, {"banner_shown"}, nullptr, {}},
        {"OnAdsShowRewarded(true)",
         [] { MyAnalytics::OnAdsShowRewarded(true); },
         {},
         {"rewarded_shown: True"},
         nullptr,
         {}},
        {"OnAdsShowRewarded(false)",
         [] { MyAnalytics::OnAdsShowRewarded(false); },
         {},
         {"rewarded_shown: False"},
         nullptr,
         {}},
        {"NewHighScore", [] { MyAnalytics::NewHighScore(99); }, {}, {}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the records so that each row sees just its own call, including the rows that
        // expect nothing at all.
        Clear();
        c.call();
        EXPECT_EQ(LogLines(), c.lines);
        EXPECT_EQ(Social().AppEvents(), c.socialEvents);
        if (c.eventName) {
            const auto& event = OnlyEvent();
            EXPECT_EQ(event.name, c.eventName);
            EXPECT_EQ(event.parameters, c.parameters);
        } else {
            // Checks the whole call list, so a send request without an event would fail here too.
            EXPECT_TRUE(Analytics().calls.empty());
        }
    }
}
