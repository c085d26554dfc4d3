// Start-up of the attribution and social services, and the deployment keys of
// the service components (scene value, environment override, built-in default).

#include <cstdlib>
#include <functional>

#include "FrameworkTest.h"
#include "framework/ads/MyApplovin.h"
#include "framework/ads/MyIronSource.h"
#include "framework/ads/MySuperSonic.h"
#include "framework/analytics/MyAppsFlyer.h"
#include "framework/analytics/MyFacebookAnalytics.h"
#include "framework/analytics/MyFlurry.h"
#include "framework/analytics/MyTenjin.h"

using namespace frameworktest;
using namespace Tallowmere::Scripts::MyAnalytics;
using Strings = std::vector<std::string>;

namespace {

// Sets an environment variable for the length of one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~ScopedEnv() { unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
};

class StartupServicesTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        unsetenv(MyAppsFlyer::DEV_KEY_ENVIRONMENT);
    }
};

const char* const DEV_KEY = "devkey-0123456789abcdef";

}  // namespace

TEST_F(StartupServicesTest, SocialStartsOnWakeAndAttributionOnStartInOrder) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Services");
    go->AddComponent<MyFacebookAnalytics>();
    auto* appsFlyer = go->AddComponent<MyAppsFlyer>();
    appsFlyer->devKey = DEV_KEY;
    // Woken: the social SDK is asked and started; the attribution SDK waits for Start.
    EXPECT_EQ(Social().calls, (Strings{"IsInitialized", "Init"}));
    EXPECT_TRUE(Attribution().calls.empty());
    scene.RunFrame(FRAME);
    EXPECT_EQ(Attribution().calls, (Strings{std::string("SetDevKey:") + DEV_KEY, "SetIsDebug:false",
                                            std::string("InitSdk:") + DEV_KEY + ":AppsFlyerTrackerCallbacks"}));
    // The social SDK completes later, successfully.
    Social().CompleteInit(true);
    EXPECT_EQ(Social().calls, (Strings{"IsInitialized", "Init", "IsInitialized", "ActivateApp"}));
    EXPECT_EQ(LogLines(), (Strings{"Facebook SDK - Initialized"}));
    // A second instance finds the SDK initialised and only reports activation again.
    scene.RunFrame(FRAME);
    ClearLog();
    scene.CreateGameObject("More")->AddComponent<MyFacebookAnalytics>();
    EXPECT_EQ(Social().calls,
              (Strings{"IsInitialized", "Init", "IsInitialized", "ActivateApp", "IsInitialized", "ActivateApp"}));
    EXPECT_TRUE(LogLines().empty());
    // The attribution start runs once per instance.
    scene.RunFrame(FRAME);
    EXPECT_EQ(Attribution().calls.size(), 3u);
}

TEST_F(StartupServicesTest, SocialInitialisationThatFailsOnlyLogsTheFailure) {
    engine::Scene scene;
    scene.CreateGameObject("Services")->AddComponent<MyFacebookAnalytics>();
    Social().CompleteInit(false);
    EXPECT_EQ(Social().calls, (Strings{"IsInitialized", "Init", "IsInitialized"}));
    EXPECT_EQ(LogLines(), (Strings{"Failed to Initialize the Facebook SDK"}));
}

TEST_F(StartupServicesTest, CompletionAfterTheComponentIsGoneDoesNothing) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Services");
    go->AddComponent<MyFacebookAnalytics>();
    engine::Destroy(go);
    scene.RunFrame(FRAME);
    Social().CompleteInit(true);
    EXPECT_EQ(Social().calls, (Strings{"IsInitialized", "Init"}));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(StartupServicesTest, AttributionStartCases) {
    struct Case {
        const char* name;
        bool remoteConfig;
        bool isDebug;
        const char* environmentKey;  // null: not set
        Strings expected;
    };
    const Case cases[] = {
        {"remote config set: no call at all", true, false, nullptr, {}},
        {"debug off is set explicitly",
         false,
         false,
         nullptr,
         {"SetDevKey:scene-key-123456", "SetIsDebug:false", "InitSdk:scene-key-123456:AppsFlyerTrackerCallbacks"}},
        {"debug on",
         false,
         true,
         nullptr,
         {"SetDevKey:scene-key-123456", "SetIsDebug:true", "InitSdk:scene-key-123456:AppsFlyerTrackerCallbacks"}},
        {"the environment's key overrides the scene's",
         false,
         false,
         "env-key-abcdef",
         {"SetDevKey:env-key-abcdef", "SetIsDebug:false", "InitSdk:env-key-abcdef:AppsFlyerTrackerCallbacks"}},
        {"an empty environment value leaves the scene's key",
         false,
         false,
         "",
         {"SetDevKey:scene-key-123456", "SetIsDebug:false", "InitSdk:scene-key-123456:AppsFlyerTrackerCallbacks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attribution().calls.clear();
        std::unique_ptr<ScopedEnv> env;
        if (c.environmentKey) env = std::make_unique<ScopedEnv>(MyAppsFlyer::DEV_KEY_ENVIRONMENT, c.environmentKey);
        engine::Scene scene;
        auto* appsFlyer = scene.CreateGameObject("AppsFlyer")->AddComponent<MyAppsFlyer>();
        appsFlyer->devKey = "scene-key-123456";
        appsFlyer->remoteConfig = c.remoteConfig;
        appsFlyer->isDebug = c.isDebug;
        scene.RunFrame(FRAME);
        EXPECT_EQ(Attribution().calls, c.expected);
        EXPECT_TRUE(LogLines().empty());  // no key ever reaches the log
    }
}

TEST_F(StartupServicesTest, DeploymentKeysComeFromTheSceneUnlessTheEnvironmentGivesOne) {
    MyAppsFlyer appsFlyer;
    EXPECT_EQ(appsFlyer.appIdIOs, "Number Only");
    EXPECT_FALSE(appsFlyer.isDebug);
    EXPECT_FALSE(appsFlyer.remoteConfig);

    // The publisher key: built-in default, then scene, then environment.
    MyTenjin tenjin;
    const std::string builtIn = MyTenjin::DefaultPublisherKey();
    ASSERT_EQ(builtIn.size(), 32u);
    for (char ch : builtIn) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) << ch;
    unsetenv(MyTenjin::PUBLISHER_KEY_ENVIRONMENT);
    EXPECT_EQ(tenjin.EffectivePublisherKey(), builtIn);
    tenjin.publisherKey = "SCENEKEY";
    EXPECT_EQ(tenjin.EffectivePublisherKey(), "SCENEKEY");
    {
        ScopedEnv env(MyTenjin::PUBLISHER_KEY_ENVIRONMENT, "ENVKEY");
        EXPECT_EQ(tenjin.EffectivePublisherKey(), "ENVKEY");
    }

    struct Case {
        const char* environment;
        std::function<std::string()> effective;  // the key in effect, scene value "scene"
    };
    Tallowmere::Scripts::Ads::MyIronSource ironSource;
    EXPECT_TRUE(ironSource.isDebug);
    ironSource._appKeyIOS = ironSource._appKeyGooglePlay = "scene";
    Tallowmere::Scripts::Ads::MySuperSonic superSonic;
    superSonic._apiKeyIOS = superSonic._apiKeyGooglePlay = "scene";
    Tallowmere::Scripts::MyAds::MyApplovin appLovin;
    appLovin.maxSdkKey = "scene";
    appsFlyer.devKey = "scene";
    MyFlurry flurry;
    flurry.flurryAndroidApiKey = flurry.flurryIosApiKey = "scene";
    const Case cases[] = {
        {MyAppsFlyer::DEV_KEY_ENVIRONMENT, [&] { return appsFlyer.EffectiveDevKey(); }},
        {Tallowmere::Scripts::Ads::MyIronSource::IOS_KEY_ENVIRONMENT, [&] { return ironSource.EffectiveAppKeyIOS(); }},
        {Tallowmere::Scripts::Ads::MyIronSource::ANDROID_KEY_ENVIRONMENT,
         [&] { return ironSource.EffectiveAppKeyGooglePlay(); }},
        {Tallowmere::Scripts::Ads::MySuperSonic::IOS_KEY_ENVIRONMENT, [&] { return superSonic.EffectiveApiKeyIOS(); }},
        {Tallowmere::Scripts::Ads::MySuperSonic::ANDROID_KEY_ENVIRONMENT,
         [&] { return superSonic.EffectiveApiKeyGooglePlay(); }},
        {Tallowmere::Scripts::MyAds::MyApplovin::SDK_KEY_ENVIRONMENT, [&] { return appLovin.EffectiveSdkKey(); }},
        {MyFlurry::ANDROID_KEY_ENVIRONMENT, [&] { return flurry.EffectiveAndroidApiKey(); }},
        {MyFlurry::IOS_KEY_ENVIRONMENT, [&] { return flurry.EffectiveIosApiKey(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        unsetenv(c.environment);
        EXPECT_EQ(c.effective(), "scene");
        ScopedEnv env(c.environment, "from-env");
        EXPECT_EQ(c.effective(), "from-env");
    }
}
