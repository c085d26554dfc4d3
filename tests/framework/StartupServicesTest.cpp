// Start-up of the attribution and social services, and the deployment keys of
// the service components (scene value, environment override).

#include <cstdlib>

#include "FrameworkTest.h"
#include "framework/ads/MyApplovin.h"
#include "framework/ads/MyIronSource.h"
#include "framework/ads/MySuperSonic.h"
#include "framework/analytics/MyAppsFlyer.h"
#include "framework/analytics/MyFacebookAnalytics.h"
#include "framework/analytics/MyFlurry.h"
#include "framework/analytics/MyTenjin.h"
#include "platform/scene/SceneFile.h"

using namespace frameworktest;
using namespace Tallowmere::Scripts::MyAnalytics;
using Strings = std::vector<std::string>;

namespace {

// Sets an environment variable for the length of one test.
class ScopedEnv {
public:
    // The last argument makes setenv replace an existing value. Only the name's pointer is kept,
    // so the name must outlive this object; setenv copies the value.
    ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    // Removes the variable instead of putting back an earlier value, so later code in the process
    // sees it as not set.
    ~ScopedEnv() { unsetenv(name_); }
    // Not copyable, since the first copy to be destroyed would unset the variable while the other
    // still counts on it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
};

// Gives the start-up tests the base fixture's recorders and an environment without an AppsFlyer
// key.
class StartupServicesTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // A key exported in the shell that runs the tests would otherwise override the one each
        // test assigns, and the expected call lists would not match.
        unsetenv("CUTPATH_APPSFLYER_DEV_KEY");
    }
};

const char* const DEV_KEY = "devkey-0123456789abcdef";

}  // namespace

TEST_F(StartupServicesTest, SocialStartsOnWakeAndAttributionOnStartInOrder) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Services");
    // AddComponent wakes the component at once, which is why the social calls are there before the
    // first RunFrame.
    go->AddComponent<MyFacebookAnalytics>();
    auto* appsFlyer = go->AddComponent<MyAppsFlyer>();
    // Assigning the key after AddComponent is early enough, because it is only used when the
    // component starts in the next RunFrame.
    appsFlyer->devKey = DEV_KEY;
    // Woken: the social SDK is asked and started; the attribution SDK waits for Start.
    EXPECT_EQ(Social().calls, (Strings{"IsInitialized", "Init"}));
    EXPECT_TRUE(Attribution().calls.empty());
    scene.RunFrame(FRAME);
    // The order matters: key and debug flag are set before InitSdk, which gets the key again and
    // the name of the callback object.
    EXPECT_EQ(Attribution().calls, (Strings{std::string("SetDevKey:") + DEV_KEY, "SetIsDebug:false",
                                            std::string("InitSdk:") + DEV_KEY + ":AppsFlyerTrackerCallbacks"}));
    // The social SDK completes later, successfully.
    Social().CompleteInit(true);
    // On completion the component asks IsInitialized again and calls ActivateApp only if the SDK
    // is ready.
    EXPECT_EQ(Social().calls, (Strings{"IsInitialized", "Init", "IsInitialized", "ActivateApp"}));
    EXPECT_EQ(LogLines(), (Strings{"Facebook SDK - Initialized"}));
    // A second instance finds the SDK initialised and only reports activation again.
    scene.RunFrame(FRAME);
    // Only the log is cleared, so the next log check sees the second instance alone while the
    // recorded social calls keep growing.
    ClearLog();
    // The SDK is ready by now, so this instance skips Init and adds just two calls, IsInitialized
    // and ActivateApp, to the first four.
    scene.CreateGameObject("More")->AddComponent<MyFacebookAnalytics>();
    EXPECT_EQ(Social().calls,
              (Strings{"IsInitialized", "Init", "IsInitialized", "ActivateApp", "IsInitialized", "ActivateApp"}));
    EXPECT_TRUE(LogLines().empty());
    // The attribution start runs once per instance.
    scene.RunFrame(FRAME);
    // Still three calls after three frames.
    EXPECT_EQ(Attribution().calls.size(), 3u);
}

TEST_F(StartupServicesTest, SocialInitialisationThatFailsOnlyLogsTheFailure) {
    engine::Scene scene;
    scene.CreateGameObject("Services")->AddComponent<MyFacebookAnalytics>();
    // No frame is needed, as waking already asked for the initialisation. The component checks
    // IsInitialized once more, logs the failure and makes no ActivateApp call.
    Social().CompleteInit(false);
    EXPECT_EQ(Social().calls, (Strings{"IsInitialized", "Init", "IsInitialized"}));
    EXPECT_EQ(LogLines(), (Strings{"Failed to Initialize the Facebook SDK"}));
}

TEST_F(StartupServicesTest, CompletionAfterTheComponentIsGoneDoesNothing) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Services");
    go->AddComponent<MyFacebookAnalytics>();
    engine::Destroy(go);
    // The frame lets the destruction finish, so that the completion below arrives when the
    // component is gone.
    scene.RunFrame(FRAME);
    Social().CompleteInit(true);
    // A third IsInitialized here would mean that the late callback still ran the destroyed
    // component's code.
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
    // A null key and an empty one are separate rows: null leaves the variable unset, while an
    // empty string sets it and must still count as no override.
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
        // The recorder belongs to the fixture and is shared by all rows, so each row must start
        // from an empty list.
        Attribution().calls.clear();
        // Declared outside the if so that the variable stays set through RunFrame, where the key
        // is read. It is unset at the end of the iteration, before the next row.
        std::unique_ptr<ScopedEnv> env;
        if (c.environmentKey) env = std::make_unique<ScopedEnv>("CUTPATH_APPSFLYER_DEV_KEY", c.environmentKey);
        // Each row needs a new scene and component, because an instance starts attribution only
        // once.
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

TEST_F(StartupServicesTest, HolderDefaults) {
    // Built directly, without a game object or scene, so neither wake nor start runs and only the
    // member defaults show.
    MyAppsFlyer appsFlyer;
    EXPECT_EQ(appsFlyer.appIdIOs, "Number Only");
    EXPECT_FALSE(appsFlyer.isDebug);
    EXPECT_FALSE(appsFlyer.remoteConfig);
    EXPECT_TRUE(Tallowmere::Scripts::Ads::MyIronSource().isDebug);
    // No key is built in: without the scene and the environment a key is empty.
    unsetenv("CUTPATH_TENJIN_PUBLISHER_KEY");
    EXPECT_EQ(MyTenjin().publisherKey.Effective(), "");
}

TEST_F(StartupServicesTest, DeploymentKeysComeFromTheSceneUnlessTheEnvironmentGivesOne) {
    engine::Scene scene;
    engine::SceneLoader loader(scene, CUTPATH_TEST_DATA_DIR);
    std::string error;
    // Field names must match the components' members exactly, leading underscores included.
    // Setting remoteConfig keeps MyAppsFlyer from calling the attribution service when the frame
    // at the end starts it.
    ASSERT_TRUE(loader.LoadText(R"({ "objects": [ { "name": "Keys", "components": [
        { "type": "MyApplovin", "fields": { "maxSdkKey": "scene-maxSdkKey" } },
        { "type": "MyIronSource", "fields": { "_appKeyIOS": "scene-_appKeyIOS", "_appKeyGooglePlay": "scene-_appKeyGooglePlay" } },
        { "type": "MySuperSonic", "fields": { "_apiKeyIOS": "scene-_apiKeyIOS", "_apiKeyGooglePlay": "scene-_apiKeyGooglePlay" } },
        { "type": "MyAppsFlyer", "fields": { "devKey": "scene-devKey", "remoteConfig": true } },
        { "type": "MyFlurry", "fields": { "flurryAndroidApiKey": "scene-flurryAndroidApiKey", "flurryIosApiKey": "scene-flurryIosApiKey" } },
        { "type": "MyTenjin", "fields": { "publisherKey": "scene-publisherKey" } } ] } ] })",
                                "keys.json", error))
        << error;
    engine::GameObject* keys = scene.FindByPath("Keys");
    ASSERT_NE(keys, nullptr);
    using Key = Tallowmere::Scripts::Settings::DeploymentKey;
    auto* appLovin = keys->GetComponent<Tallowmere::Scripts::MyAds::MyApplovin>();
    auto* ironSource = keys->GetComponent<Tallowmere::Scripts::Ads::MyIronSource>();
    auto* superSonic = keys->GetComponent<Tallowmere::Scripts::Ads::MySuperSonic>();
    auto* appsFlyer = keys->GetComponent<MyAppsFlyer>();
    auto* flurry = keys->GetComponent<MyFlurry>();
    auto* tenjin = keys->GetComponent<MyTenjin>();
    struct Case {
        const char* field;        // the scene field; its scene value is "scene-" and the field name
        const char* environment;  // the variable that overrides it (documented in the README)
        // A reference to the component's own field, so the table is valid only while the scene
        // keeps these components.
        const Key& key;
    };
    const Case cases[] = {
        {"maxSdkKey", "CUTPATH_APPLOVIN_SDK_KEY", appLovin->maxSdkKey},
        {"_appKeyIOS", "CUTPATH_IRONSOURCE_APP_KEY_IOS", ironSource->_appKeyIOS},
        {"_appKeyGooglePlay", "CUTPATH_IRONSOURCE_APP_KEY_ANDROID", ironSource->_appKeyGooglePlay},
        {"_apiKeyIOS", "CUTPATH_SUPERSONIC_API_KEY_IOS", superSonic->_apiKeyIOS},
        {"_apiKeyGooglePlay", "CUTPATH_SUPERSONIC_API_KEY_ANDROID", superSonic->_apiKeyGooglePlay},
        {"devKey", "CUTPATH_APPSFLYER_DEV_KEY", appsFlyer->devKey},
        {"flurryAndroidApiKey", "CUTPATH_FLURRY_API_KEY_ANDROID", flurry->flurryAndroidApiKey},
        {"flurryIosApiKey", "CUTPATH_FLURRY_API_KEY_IOS", flurry->flurryIosApiKey},
        {"publisherKey", "CUTPATH_TENJIN_PUBLISHER_KEY", tenjin->publisherKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_STREQ(c.key.EnvironmentName(), c.environment);
        // Clears a value set outside the test, so that the first check really falls back to the
        // scene.
        unsetenv(c.environment);
        const std::string fromScene = std::string("scene-") + c.field;
        // Effective() looks at the environment on each call: within one row the same key gives the
        // scene's value twice and then "from-env", with no reload between.
        EXPECT_EQ(c.key.Effective(), fromScene);
        {
            // The inner block ends this guard before the next one sets the same variable;
            // otherwise its destructor could remove the later value.
            ScopedEnv env(c.environment, "");
            EXPECT_EQ(c.key.Effective(), fromScene) << "an empty variable leaves the scene's key";
        }
        // Lives until the end of the row, so the variable is still set while the other keys are
        // checked.
        ScopedEnv env(c.environment, "from-env");
        EXPECT_EQ(c.key.Effective(), "from-env");
        for (const Case& other : cases) {
            // Rows are told apart by address in the table. Each of the nine keys is thus checked
            // against the other eight, which catches two keys sharing a variable.
            if (&other == &c) continue;
            EXPECT_NE(other.key.Effective(), "from-env") << other.field << " reads another variable";
        }
    }
    // Instantiate copies the scene's values, each key keeping its own variable.
    engine::GameObject* copy = scene.Instantiate(*keys);
    const auto* copied = copy->GetComponent<Tallowmere::Scripts::Ads::MyIronSource>();
    // Reads the stored scene value, not Effective(), so the environment has no say in whether the
    // copy is right.
    EXPECT_EQ(copied->_appKeyIOS.sceneValue, "scene-_appKeyIOS");
    // The copied component holds two keys, so a copy that swapped or dropped their variable names
    // would show here.
    EXPECT_STREQ(copied->_appKeyGooglePlay.EnvironmentName(), "CUTPATH_IRONSOURCE_APP_KEY_ANDROID");
    // Starts the original components and the copy together, so a key logged at start-up by either
    // would be caught.
    scene.RunFrame(FRAME);
    EXPECT_TRUE(LogLines().empty());  // no key ever reaches the log
}
