#pragma once
// Shared fixture of the framework tests: every process-wide piece of state the
// framework keeps (bus channels of the records the tests use, the static state
// of MyAds, MyAnalytics, LevelLengthTimer and GameInput, the stored keys, game
// time, the SDK slots) starts fresh in each test, and the debug log is
// captured instead of printed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ads/MyAds.h"
#include "framework/analytics/LevelLengthTimer.h"
#include "framework/analytics/MyAnalytics.h"
#include "framework/events/AdsEventRecords.h"
#include "framework/events/GameEventRecords.h"
#include "framework/events/GameInput.h"
#include "framework/events/GlobalEvents.h"
#include "framework/settings/MyBuildSettings.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/DebugLog.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/services/RecordingAttributionService.h"
#include "platform/services/RecordingSocialService.h"
#include "platform/services/SocialService.h"
#include "platform/storage/StoredSettings.h"
#include "platform/time/Time.h"

namespace frameworktest {

namespace events = Tallowmere::Scripts::Events;

// Puts the bus channels of every record type the tests touch back to absent.
inline void ResetBusChannels() {
    GlobalEvents<events::OnAdsInterstitialShow>::ResetForTests();
    GlobalEvents<events::OnAdsInterstitialClosed>::ResetForTests();
    GlobalEvents<events::OnAdsRewardedShow>::ResetForTests();
    GlobalEvents<events::OnAdsRewardedTimerStart>::ResetForTests();
    GlobalEvents<events::OnAdsRewardedClosed>::ResetForTests();
    GlobalEvents<::OnGameInputEnable>::ResetForTests();
}

// Every stored key the framework writes, so tests start from an empty store.
inline void ClearFrameworkKeys() {
    engine::StoredSettings& store = engine::StoredSettings::Global();
    for (const char* key :
         {"Analytics_LevelIncrementalNumber", "Analytics_TotalLevelStartCounter", "Analytics_LevelPreviousNumber"}) {
        store.DeleteKey(key);
    }
    for (const char* name : Tallowmere::Scripts::Settings::MyBuildSettings::SwitchNames()) {
        store.DeleteKey(std::string(Tallowmere::Scripts::Settings::MyBuildSettings::KEY_PREFIX) + name);
    }
}

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        auto analytics = std::make_unique<engine::RecordingAnalyticsService>();
        auto social = std::make_unique<engine::RecordingSocialService>();
        auto attribution = std::make_unique<engine::RecordingAttributionService>();
        analytics_ = analytics.get();
        social_ = social.get();
        attribution_ = attribution.get();
        engine::SetAnalyticsService(std::move(analytics));
        engine::SetSocialService(std::move(social));
        engine::SetAttributionService(std::move(attribution));
    }
    void TearDown() override {
        engine::SetAnalyticsService(nullptr);
        engine::SetSocialService(nullptr);
        engine::SetAttributionService(nullptr);
        ResetAll();
    }

    // Game time of the scene's first frame: what the components see as their start.
    static constexpr float FRAME = 0.25f;  // seconds; exact in binary, so timelines land on whole seconds

    // Runs frames of FRAME seconds until game time reaches `t` (seconds).
    static void RunUntil(engine::Scene& scene, double t) {
        while (engine::Time::Now() + 1e-9 < t) scene.RunFrame(FRAME);
    }

    engine::RecordingAnalyticsService& Analytics() { return *analytics_; }
    engine::RecordingSocialService& Social() { return *social_; }
    engine::RecordingAttributionService& Attribution() { return *attribution_; }
    const std::vector<std::string>& LogLines() const { return capture_.Lines(); }
    void ClearLog() { capture_.Clear(); }

private:
    static void ResetAll() {
        engine::Time::Reset();
        ResetBusChannels();
        Tallowmere::Scripts::MyAds::MyAds::ResetForTests();
        Tallowmere::Scripts::MyAnalytics::MyAnalytics::ResetForTests();
        Tallowmere::Scripts::MyAnalytics::LevelLengthTimer::ResetForTests();
        Tallowmere::Scripts::Utils::GameInput::ResetForTests();
        ClearFrameworkKeys();
    }

    engine::Debug::ScopedCapture capture_;
    engine::RecordingAnalyticsService* analytics_ = nullptr;      // owned by the slot
    engine::RecordingSocialService* social_ = nullptr;            // owned by the slot
    engine::RecordingAttributionService* attribution_ = nullptr;  // owned by the slot
};

}  // namespace frameworktest
