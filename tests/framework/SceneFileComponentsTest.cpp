// Every framework component is created by name from a scene file with its fields.

#include "FrameworkTest.h"
#include "framework/ads/LocalAdService.h"
#include "framework/ads/MyApplovin.h"
#include "framework/analytics/MyAppsFlyer.h"
#include "framework/analytics/MyTenjin.h"
#include "framework/events/DontDestroyOnLoad.h"
#include "framework/events/Hint.h"
#include "framework/settings/MyPlayerSettings.h"
#include "platform/scene/SceneFile.h"
#include "platform/services/LocalAnalyticsService.h"
#include "platform/services/LocalAttributionService.h"
#include "platform/services/LocalSocialService.h"
#include "support/TempDir.h"

using namespace frameworktest;

namespace {
// Builds the framework's components from framework_scene.json through SceneLoader and checks that
// they hold the file's field values and work together. Loading wakes the components, and the first
// RunFrame starts them, so calls made on wake are recorded before any frame runs. One test watches
// the services through the fixture's recorders. The other puts the local file-writing services in
// the same global slots and reads back what they wrote.
class SceneFileComponentsTest : public FrameworkTest {};
}  // namespace

TEST_F(SceneFileComponentsTest, MainSceneEntriesLoadAndRun) {
    engine::Scene scene;
    engine::SceneLoader loader(scene, CUTPATH_TEST_DATA_DIR);
    std::string error;
    ASSERT_TRUE(loader.LoadFile(std::string(CUTPATH_TEST_DATA_DIR) + "/framework_scene.json", error)) << error;
    engine::GameObject* framework = scene.FindByPath("Framework");
    ASSERT_NE(framework, nullptr);
    EXPECT_EQ(framework->Components().size(), 18u);  // transform + 17
    EXPECT_TRUE(framework->KeptOnLoad());

    auto* ads = framework->GetComponent<Tallowmere::Scripts::MyAds::MyAds>();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->interstitialFirstTimer, 120.0f);
    EXPECT_EQ(ads->interstitialLoopTimer, 60.0f);
    EXPECT_FALSE(ads->interstitialAutoShow);
    EXPECT_EQ(framework->GetComponent<Tallowmere::Scripts::MyAds::MyApplovin>()->andorindInterId, "android-inter");
    EXPECT_EQ(framework->GetComponent<Tallowmere::Scripts::MyAnalytics::MyAppsFlyer>()->appIdIOs, "1234567890");
    EXPECT_EQ(framework->GetComponent<Tallowmere::Scripts::Settings::MyPlayerSettings>()->gameName, "Cutpath");
    // The build switches were loaded on wake: the scene's value is replaced by the (absent) stored one.
    EXPECT_FALSE(framework->GetComponent<Tallowmere::Scripts::Settings::MyBuildSettings>()->iOsAppsFlyer);
    auto* hint = scene.FindByPath("InputLayer/Hint")->GetComponent<Tallowmere::Scripts::Utils::Hint>();
    // Compares pointers: the scene file's reference must resolve to the live transform of the
    // Hint's parent, not to an equal copy.
    EXPECT_EQ(hint->targetPoint.Get(), scene.FindByPath("InputLayer")->GetTransform());
    EXPECT_NE(hint->text.Get(), nullptr);

    // Started: social SDK activated on wake, attribution started, first ad wait running; a level start
    // reaches the SDKs and the timer.
    scene.RunFrame(FRAME);
    // The three calls are the developer key, the debug flag and the SDK start, as
    // StartupServicesTest spells out. With remoteConfig set in the scene there would be none.
    EXPECT_EQ(Attribution().calls.size(), 3u);
    Tallowmere::Scripts::MyAnalytics::MyAnalytics::LevelStart(0, "easy");
    RunUntil(scene, engine::Time::Now() + 2);
    // The comparison is exact: LevelStart comes just before the run, so the timer goes from 0 to 2
    // and the frame steps must add up without rounding error.
    EXPECT_EQ(Tallowmere::Scripts::MyAnalytics::LevelLengthTimer::Value(), 2.0f);
    EXPECT_EQ(Analytics().calls.size(), 2u);
    // The event is global, so the test needs no pointer to its listener; the effect shows on the
    // InputLayer image, which stops taking raycasts.
    GlobalEvents<::OnGameInputEnable>::Call({false});
    EXPECT_FALSE(scene.FindByPath("InputLayer")->GetComponent<engine::Image>()->RaycastTarget());
    // The local ad service answers the coordinator.
    Tallowmere::Scripts::MyAds::MyAds::ShowRewarded();
    // Three seconds of game time must be enough for the local rewarded ad to end and the static
    // showing flag to drop.
    RunUntil(scene, engine::Time::Now() + 3);
    EXPECT_FALSE(Tallowmere::Scripts::MyAds::MyAds::IsShowingAds());
}

TEST_F(SceneFileComponentsTest, LevelStartWithTheLocalSinksWritesJsonLinesAndTheDebugLine) {
    engine::testing::TempDir dir;
    // All three slots are filled before the scene loads, because the social component already
    // calls its service on wake.
    engine::SetAnalyticsService(std::make_unique<engine::LocalAnalyticsService>(dir.Path()));
    engine::SetSocialService(std::make_unique<engine::LocalSocialService>(dir.Path()));
    engine::SetAttributionService(std::make_unique<engine::LocalAttributionService>(dir.Path()));
    {
        // The inner scope destroys the scene, and its components with it, before the slots are
        // cleared, so no component outlives the services it calls.
        engine::Scene scene;
        engine::SceneLoader loader(scene, CUTPATH_TEST_DATA_DIR);
        std::string error;
        ASSERT_TRUE(loader.LoadFile(std::string(CUTPATH_TEST_DATA_DIR) + "/framework_scene.json", error)) << error;
        // Attribution starts in this first frame, not during the load; without it the attribution
        // file would have no callbackObject entry.
        scene.RunFrame(FRAME);
        // Set before LevelStart, whose line reports the loop: with ten unique levels, level 0 is
        // logged as currentLevel 1 in levelLoop 0.
        Tallowmere::Scripts::MyAnalytics::MyAnalytics::SetUniqueLevelsCount(10);
        Tallowmere::Scripts::MyAnalytics::MyAnalytics::LevelStart(0, "easy");
    }
    // Clearing the slots closes (and flushes) the local files.
    engine::SetAnalyticsService(nullptr);
    engine::SetSocialService(nullptr);
    engine::SetAttributionService(nullptr);
    // The whole log is compared, so an extra line or another order fails. The local social service
    // finishes initialising by itself, whereas the fixture's one waits for CompleteInit.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Facebook SDK - Initialized",
                                                    "Analytics - LevelStart: currentLevel: 1 levelName: 0 "
                                                    "totalLevelsPlayed: 1 levelLoop: 0 levelDiff: easy "
                                                    "levelRandom: False"}));
    const std::string analytics = engine::testing::ReadFile(dir / engine::LocalAnalyticsService::FILE_NAME);
    // One long substring fixes the parameter order and the int types as well as the values:
    // LevelStart(0) gives level 1 and level_name 0.
    EXPECT_NE(analytics.find(R"("event":"level_start","params":[{"key":"level","type":"int","value":1},)"
                             R"({"key":"level_name","type":"int","value":0},)"),
              std::string::npos)
        << analytics;
    EXPECT_NE(analytics.find(R"({"call":"send_events_buffer")"), std::string::npos);
    const std::string social = engine::testing::ReadFile(dir / engine::LocalSocialService::FILE_NAME);
    EXPECT_NE(social.find(R"({"call":"log_app_event","event":"game_start")"), std::string::npos) << social;
    const std::string attribution = engine::testing::ReadFile(dir / engine::LocalAttributionService::FILE_NAME);
    // This is the same callback object name that the recorder shows as the last part of its
    // InitSdk entry.
    EXPECT_NE(attribution.find(R"("callbackObject":"AppsFlyerTrackerCallbacks")"), std::string::npos) << attribution;
}
