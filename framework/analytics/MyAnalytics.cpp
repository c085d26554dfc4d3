/*
 * Turns level starts, finishes and a few other game happenings into analytics events, social log
 * names and debug lines. Awake loads three persistent counters; LevelStart then updates them,
 * derives the loop number and the random flag, and raises OnLevelStart before it reports.
 * LevelFailed and LevelWin write their own debug line and share ReportFinish, which raises
 * OnLevelFinish and reuses the values left by the latest start, so a finish carries the same level
 * keys as its start. Awake has to run before the first LevelStart, or counting begins from zero
 * instead of from the stored numbers.
 */
#include "framework/analytics/MyAnalytics.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "framework/analytics/AnalyticsKeys.h"
#include "framework/analytics/LevelLengthTimer.h"
#include "framework/events/NoopEvent.h"
#include "platform/core/FloatText.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/DebugLog.h"
#include "platform/services/SocialService.h"
#include "platform/storage/StoredSettings.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(MyAnalytics);

namespace {

// Until SetUniqueLevelsCount is called this divisor keeps the loop at 0 for smaller counts, and no
// int exceeds it, so the random flag stays false.
constexpr int TYPE_START_UNIQUE_LEVELS_COUNT = INT32_MAX;
// Differs from level numbers of 0 and up, so the first such start on fresh settings counts as a
// changed level.
constexpr int TYPE_START_PREVIOUS_NUMBER = -1;
// LevelWin's debug line spells the same 100 out as text, so the two have to change together.
constexpr int WIN_PROGRESS = 100;

// Text forms of the debug lines.
std::string BoolText(bool value) { return value ? "True" : "False"; }

// Shortest form that reads back as the same float, in plain decimal notation
// for ordinary magnitudes (whole numbers without a decimal point: 100000, not
// 1e+05), in scientific notation only for very small or very large values.
std::string FloatText(float value) {
    constexpr float PLAIN_MIN = 1e-5f;  // below this magnitude: scientific
    constexpr float PLAIN_MAX = 1e15f;  // from this magnitude on: scientific
    const float magnitude = std::fabs(value);
    // Zero needs its own test because it lies below PLAIN_MIN; NaN fails the comparisons and takes
    // the Shortest form.
    const bool plain = value == 0.0f || (magnitude >= PLAIN_MIN && magnitude < PLAIN_MAX);
    return engine::FloatText(value, plain ? engine::FloatNotation::Fixed : engine::FloatNotation::Shortest);
}

// +1 that wraps at the 32-bit limit instead of overflowing (the counters are stored values).
int Incremented(int value) { return static_cast<int>(static_cast<uint32_t>(value) + 1u); }

// Before the first LevelStart the value is an empty monostate, which keeps "no level yet" distinct
// from a difficulty given as an empty string. The debug lines print both as nothing.
engine::AnalyticsValue DifficultyValue(const std::optional<std::string>& difficulty) {
    if (!difficulty) return std::monostate{};
    return *difficulty;
}

// Reports one analytics event and at once asks the SDK to send its buffer.
void Report(const std::string& name, const engine::AnalyticsParameters& parameters) {
    engine::AnalyticsService& analytics = engine::GetAnalyticsService();
    analytics.ReportEvent(name, parameters);
    analytics.SendEventsBuffer();
}

void Social(const std::string& name) { engine::GetSocialService().LogAppEvent(name); }

}  // namespace

engine::Event<> MyAnalytics::OnLevelStart = MakeEventWithNoopSubscriber();
engine::Event<> MyAnalytics::OnLevelFinish = MakeEventWithNoopSubscriber();
int MyAnalytics::_totalLevelStartCounter = 0;
int MyAnalytics::_totalUniqueLevelsCount = TYPE_START_UNIQUE_LEVELS_COUNT;
int MyAnalytics::_levelIncrementalNumber = 0;
int MyAnalytics::_levelOriginalNumber = 0;
std::optional<std::string> MyAnalytics::_levelDifficulty;
bool MyAnalytics::_levelRandomizer = true;
int MyAnalytics::_levelPreviousNumber = TYPE_START_PREVIOUS_NUMBER;
int MyAnalytics::_levelLoop = 0;
bool MyAnalytics::_levelRandom = false;

// The unique level count and the randomizer switch are not loaded here, so they hold their
// defaults until their setters are called.
void MyAnalytics::Awake() {
    engine::StoredSettings& store = engine::StoredSettings::Global();
    // Before this run's first save: another run on the same data folder then never lowers the counts.
    RegisterAnalyticsKeepRules(store);
    _levelIncrementalNumber = store.GetInt(KEY_LEVEL_INCREMENTAL_NUMBER, 0);
    _totalLevelStartCounter = store.GetInt(KEY_TOTAL_LEVEL_START_COUNTER, 0);
    _levelPreviousNumber = store.GetInt(KEY_LEVEL_PREVIOUS_NUMBER, TYPE_START_PREVIOUS_NUMBER);
}

// Takes effect at the next LevelStart, since the loop and the random flag are computed only there.
void MyAnalytics::SetUniqueLevelsCount(int value) { _totalUniqueLevelsCount = value; }

void MyAnalytics::SetLevelsRandomizer(bool flag) { _levelRandomizer = flag; }

// Reads the fields as they stand without recomputing, so LevelStart must have finished its updates
// before calling it.
engine::AnalyticsParameters MyAnalytics::LevelParameters() {
    return {
        {"level", _levelIncrementalNumber},
        {"level_name", _levelOriginalNumber},
        {"level_count", _totalLevelStartCounter},
        {"level_diff", DifficultyValue(_levelDifficulty)},
        {"level_loop", _levelLoop},
        {"level_random", _levelRandom},
    };
}

// With previous number 3, incremental 5 and total 8, a start of level 3 gives total 9 and leaves
// incremental at 5; a start of level 4 then gives total 10 and incremental 6. Only the immediately
// preceding number is compared, so going back to level 3 counts as a change again.
void MyAnalytics::LevelStart(int levelRealNumber, const std::string& levelDiff) {
    engine::StoredSettings& store = engine::StoredSettings::Global();
    _levelOriginalNumber = levelRealNumber;
    _levelDifficulty = levelDiff;

    // Done ahead of the comparison below so that restarts of the same level are counted too.
    _totalLevelStartCounter = Incremented(_totalLevelStartCounter);
    store.SetInt(KEY_TOTAL_LEVEL_START_COUNTER, _totalLevelStartCounter);

    if (levelRealNumber != _levelPreviousNumber) {
        _levelPreviousNumber = levelRealNumber;
        store.SetInt(KEY_LEVEL_PREVIOUS_NUMBER, _levelPreviousNumber);
        _levelIncrementalNumber = Incremented(_levelIncrementalNumber);
        store.SetInt(KEY_LEVEL_INCREMENTAL_NUMBER, _levelIncrementalNumber);
    }

    // A count of 0 or below has no passes to count: loop 0 (and no division by zero).
    _levelLoop = _totalUniqueLevelsCount > 0 ? _levelIncrementalNumber / _totalUniqueLevelsCount : 0;
    // Compares total starts, restarts included: with 10 unique levels the tenth start is not
    // random and the eleventh is, while the loop number follows the incremental count and becomes
    // 1 when that reaches 10.
    _levelRandom = _levelRandomizer && _totalLevelStartCounter > _totalUniqueLevelsCount;

    engine::Debug::Log("Analytics - LevelStart: currentLevel: " + std::to_string(_levelIncrementalNumber) +
                       " levelName: " + std::to_string(_levelOriginalNumber) + " totalLevelsPlayed: " +
                       std::to_string(_totalLevelStartCounter) + " levelLoop: " + std::to_string(_levelLoop) +
                       " levelDiff: " + _levelDifficulty.value_or("") + " levelRandom: " + BoolText(_levelRandom));
    // Raised after the counters are stored and before the outside reports, so LevelLengthTimer
    // restarts for this level first.
    OnLevelStart.Invoke();
    Social("game_start");
    Report("level_start", LevelParameters());
}

// The score appears only in the debug line; the progress is also sent to analytics, exactly as
// passed, with no clamping.
void MyAnalytics::LevelFailed(int progress, int score) {
    engine::Debug::Log("Analytics - LevelFailed: currentLevel: " + std::to_string(_levelIncrementalNumber) +
                       " levelName: " + std::to_string(_levelOriginalNumber) +
                       " totalLevelsPlayed: " + std::to_string(_totalLevelStartCounter) +
                       " levelDiff: " + _levelDifficulty.value_or("") + " levelLoop: " + std::to_string(_levelLoop) +
                       " levelRandom: " + BoolText(_levelRandom) + " score: " + std::to_string(score) +
                       " time: " + FloatText(LevelLengthTimer::Value()) + " progress: " + std::to_string(progress));
    ReportFinish("lose", progress);
}

// As with a failure, the score stays in the debug line and is not among the reported parameters.
void MyAnalytics::LevelWin(int score) {
    engine::Debug::Log("Analytics - LevelWin: currentLevel: " + std::to_string(_levelIncrementalNumber) +
                       " levelName: " + std::to_string(_levelOriginalNumber) +
                       " totalLevelsPlayed: " + std::to_string(_totalLevelStartCounter) +
                       " score: " + std::to_string(score) + " time: " + FloatText(LevelLengthTimer::Value()) +
                       " progress: 100 levelDiff: " + _levelDifficulty.value_or(""));
    ReportFinish("win", WIN_PROGRESS);
}

// Nothing here checks that a start came before or that the level was already finished: each call
// raises the event and sends a report. The result, time and progress keys are appended to a fresh
// list from LevelParameters, so they follow the six shared keys and do not leak into later
// reports.
void MyAnalytics::ReportFinish(const char* result, int progress) {
    OnLevelFinish.Invoke();
    Social("game_end");
    engine::AnalyticsParameters parameters = LevelParameters();
    parameters.push_back({"result", std::string(result)});
    // Read after OnLevelFinish, which stops the count but keeps its value, so a level ended at 2.9
    // seconds reports 2.
    parameters.push_back({"time", LevelLengthTimer::Value()});
    parameters.push_back({"progress", progress});
    Report("level_finish", parameters);
}

// Writes to the debug log only; neither outside service hears of it.
void MyAnalytics::Log(const std::string& name, const std::string& /*param1: not reported*/) {
    engine::Debug::Log("Analytics - Log: " + name);
}

// The debug line leaves out the result, which goes only to analytics. Unlike the level reports,
// the event is sent before the line is written.
void MyAnalytics::AdsEvent(const std::string& name, const std::string& adType, const std::string& placement,
                           const std::string& result, bool connection) {
    Report(name, {{"ad_type", adType}, {"placement", placement}, {"result", result}, {"connection", connection}});
    engine::Debug::Log("Ads Event: " + name + " " + adType + " " + placement + " " + BoolText(connection));
}

void MyAnalytics::SkinUnlockEvent(const std::string& skinName, const std::string& unlockType) {
    Report("skin_unlock", {{"skinName", skinName}, {"unlockType", unlockType}});
    engine::Debug::Log("SkinUnlockEvent: " + skinName + " " + unlockType);
}

// The "level" key here carries newLevel, whereas in level_start and level_finish it carries the
// incremental counter. No level counter changes.
void MyAnalytics::LevelUp(int newLevel) {
    engine::Debug::Log("Analytics - LevelUp: " + std::to_string(newLevel));
    Social("levelUp");
    Report("level_up", {{"level", newLevel}});
}

// The social log takes a bare name, so the step becomes part of it and step 3 logs "tutorial:
// step_name - 3"; analytics gets one event name with the step as a parameter.
void MyAnalytics::Tutorial(int currentStep) {
    engine::Debug::Log("Analytics - Tutorial: " + std::to_string(currentStep));
    Social("tutorial: step_name - " + std::to_string(currentStep));
    Report("tutorial", {{"step_name", currentStep}});
}

// The three ad-shown hooks use the social log alone; analytics hears about ads through AdsEvent.
void MyAnalytics::OnAdsShowInterstitial() { Social("ad_shown_interstitial"); }

void MyAnalytics::OnAdsShowBanner() { Social("banner_shown"); }

// The flag is part of the name, giving two distinct names, "rewarded_shown: True" and
// "rewarded_shown: False".
void MyAnalytics::OnAdsShowRewarded(bool finished) { Social("rewarded_shown: " + BoolText(finished)); }

void MyAnalytics::NewHighScore(int /*value: nothing is reported*/) {}

// Replacing the events drops their other subscribers, so a LevelLengthTimer that is already
// enabled no longer hears starts or finishes. Stored settings are left alone, and a later Awake
// loads the saved counters again.
void MyAnalytics::ResetForTests() {
    OnLevelStart = MakeEventWithNoopSubscriber();
    OnLevelFinish = MakeEventWithNoopSubscriber();
    _totalLevelStartCounter = 0;
    _totalUniqueLevelsCount = TYPE_START_UNIQUE_LEVELS_COUNT;
    _levelIncrementalNumber = 0;
    _levelOriginalNumber = 0;
    _levelDifficulty.reset();
    _levelRandomizer = true;
    _levelPreviousNumber = TYPE_START_PREVIOUS_NUMBER;
    _levelLoop = 0;
    _levelRandom = false;
}

}  // namespace Tallowmere::Scripts::MyAnalytics
