#pragma once
// MyAnalytics: the one place the game reports level starts and finishes to the
// outside analytics services.
//
// All state and all operations are static (process-wide): callers use
// MyAnalytics::LevelStart(...) without a reference. The one scene instance only
// runs Awake, which loads the persistent counters from stored settings.
//
// Every report goes out through up to three channels, in the order each
// operation documents: the mobile analytics SDK (event + parameter map, then a
// send-buffer request), the social SDK's app-event log (one name) and one line
// on the debug log. The SDKs are reached through the process-wide service slots
// of platform/services.

#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/services/AnalyticsService.h"
#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class MyAnalytics : public engine::Behaviour {
    ENGINE_COMPONENT(MyAnalytics)
public:
    // Loads "Analytics_LevelIncrementalNumber", "Analytics_TotalLevelStartCounter"
    // and "Analytics_LevelPreviousNumber", in that order.
    void Awake() override;

    // Sets the divisor of the loop number: the number of distinct levels the game
    // cycles through. A count of 0 or below makes later starts report loop 0
    // (and the random flag follows the plain comparison with that count).
    static void SetUniqueLevelsCount(int value);
    static void SetLevelsRandomizer(bool flag);

    // Level start report; updates and stores the counters, raises OnLevelStart.
    static void LevelStart(int levelRealNumber, const std::string& levelDiff);
    // Level failure report ("result" "lose"); raises OnLevelFinish. No counter changes.
    static void LevelFailed(int progress, int score);
    // Level completion report ("result" "win", "progress" 100); raises OnLevelFinish.
    static void LevelWin(int score);

    static void Log(const std::string& name, const std::string& param1);
    static void AdsEvent(const std::string& name, const std::string& adType, const std::string& placement,
                         const std::string& result, bool connection);
    static void SkinUnlockEvent(const std::string& skinName, const std::string& unlockType);
    static void LevelUp(int newLevel);
    static void Tutorial(int currentStep);
    static void OnAdsShowInterstitial();
    static void OnAdsShowBanner();
    static void OnAdsShowRewarded(bool finished);
    static void NewHighScore(int value);

    // Raised by LevelStart after the counters are updated. Starts with one
    // subscriber that does nothing.
    static engine::Event<> OnLevelStart;
    // Raised by LevelFailed and LevelWin. Starts with one subscriber that does nothing.
    static engine::Event<> OnLevelFinish;

    // Test isolation only: puts every static field back to its type-start value
    // (counters 0, unique count INT32_MAX, previous number -1, randomizer on, no
    // difficulty) and both events back to their single no-op subscriber.
    static void ResetForTests();

private:
    // The six level keys shared by "level_start" and "level_finish", in report order.
    static engine::AnalyticsParameters LevelParameters();
    // The finish part shared by LevelFailed and LevelWin, after their debug line.
    static void ReportFinish(const char* result, int progress);

    static int _totalLevelStartCounter;                  // level starts ever reported, restarts included (persistent)
    static int _totalUniqueLevelsCount;                  // divisor of the loop number
    static int _levelIncrementalNumber;                  // starts whose level number changed (persistent); key "level"
    static int _levelOriginalNumber;                     // level number of the latest LevelStart
    static std::optional<std::string> _levelDifficulty;  // difficulty of the latest LevelStart; none before
    static bool _levelRandomizer;                        // enables the random-replay flag
    static int _levelPreviousNumber;                     // level number of the previous start; -1 = none (persistent)
    static int _levelLoop;                               // completed passes through the unique levels
    static bool _levelRandom;                            // whether the current start counts as a random replay
};

}  // namespace Tallowmere::Scripts::MyAnalytics
