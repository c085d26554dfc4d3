// Build switches: loading and saving under their stored keys, and the flag
// lists made from them.

#include "FrameworkTest.h"
#include "framework/settings/MyBuildSettings.h"

using namespace frameworktest;
using Tallowmere::Scripts::Settings::MyBuildSettings;

namespace {

// The inherited reset deletes the stored switch keys, so a test sees just those it sets itself.
class BuildSettingsTest : public FrameworkTest {};

// For "iOs" this gives "BuildSettings: iOs".
std::string Key(const std::string& name) { return MyBuildSettings::KEY_PREFIX + name; }

// A free-standing instance with the named switches on.
std::unique_ptr<MyBuildSettings> WithSwitches(const std::vector<std::string>& on) {
    // The instance is not attached to a game object, so no wake runs and the switches set here are
    // not overwritten from the store.
    auto settings = std::make_unique<MyBuildSettings>();
    for (const std::string& name : on) {
        // FindSwitch gives a pointer into the instance, or null for an unknown name. A misspelt
        // name then fails the test without being dereferenced.
        bool* flag = settings->FindSwitch(name);
        EXPECT_NE(flag, nullptr) << name;
        if (flag) *flag = true;
    }
    return settings;
}

}  // namespace

TEST_F(BuildSettingsTest, WakeLoadsEverySwitchAndOnlyAStoredOneIsOn) {
    engine::StoredSettings& store = engine::StoredSettings::Global();
    store.SetInt(Key("iOsAppsFlyer"), 1);
    store.SetInt(Key("androidSuperSonic"), 2);  // not 1: off
    store.SetInt(Key("remoteConfig"), 1);
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Build");
    auto settings = std::make_unique<MyBuildSettings>();
    settings->androidSuperSonic = true;  // scene values are overwritten by the wake
    settings->iOsTenjin = true;
    // AddComponent takes ownership and wakes the component before it returns, so the stored values
    // can be checked at once. After the move the object is reached through the returned pointer.
    auto* loaded = static_cast<MyBuildSettings*>(go->AddComponent(std::move(settings)));
    EXPECT_TRUE(loaded->iOsAppsFlyer);
    EXPECT_TRUE(loaded->remoteConfig);
    EXPECT_FALSE(loaded->androidSuperSonic);
    EXPECT_FALSE(loaded->iOsTenjin);
}

TEST_F(BuildSettingsTest, NoStoredKeysReadsEverySwitchOff) {
    engine::Scene scene;
    // Turned on beforehand so that the test can tell "read as off" from "left untouched".
    auto settings = WithSwitches({"iOs", "android", "iOsFaceboook", "androidAppLovin"});
    auto* loaded = static_cast<MyBuildSettings*>(scene.CreateGameObject("Build")->AddComponent(std::move(settings)));
    for (const char* name : MyBuildSettings::SwitchNames()) EXPECT_FALSE(*loaded->FindSwitch(name)) << name;
}

TEST_F(BuildSettingsTest, SaveWritesAll21KeysAsOneOrZero) {
    const auto settings = WithSwitches({"iOs", "androidYandexMetrica"});
    settings->Save();
    engine::StoredSettings& store = engine::StoredSettings::Global();
    const auto names = MyBuildSettings::SwitchNames();
    ASSERT_EQ(names.size(), 21u);
    // First and last name pin the ends of the list, whose order is also that of the generated
    // flags.
    EXPECT_STREQ(names.front(), "remoteConfig");
    EXPECT_STREQ(names.back(), "androidSuperSonic");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(store.HasKey(Key(name)));
        // Converted to std::string to compare the text; two const char pointers would be compared
        // by address.
        const bool on = std::string(name) == "iOs" || std::string(name) == "androidYandexMetrica";
        EXPECT_EQ(store.GetInt(Key(name), -1), on ? 1 : 0);
    }
    // Spelled out in full on purpose: the checks above build their keys with Key and would follow
    // a changed prefix, while settings already stored would no longer be found.
    EXPECT_TRUE(store.HasKey("BuildSettings: iOsFaceboook"));
}

TEST_F(BuildSettingsTest, FlagGenerationTable) {
    struct Case {
        const char* name;
        std::vector<std::string> on;
        std::string input;
        std::string expectedIOS;
        std::string expectedAndroid;
    };
    // The 21 switches without iOs and android, which add no flag: remoteConfig plus nine services
    // for each platform.
    const std::vector<std::string> everyService = {
        "remoteConfig",      "iOsFaceboook",         "iOsGameAnalytics", "iOsAppsFlyer",     "iOsFlurry",
        "iOsTenjin",         "iOsIronSource",        "iOsYandexMetrica", "iOsAppLovin",      "iOsSuperSonic",
        "androidFaceboook",  "androidGameAnalytics", "androidAppsFlyer", "androidFlurry",    "androidTenjin",
        "androidIronSource", "androidYandexMetrica", "androidAppLovin",  "androidSuperSonic"};
    // The ten flags one platform can produce. FLAG_FlURRY has a lower-case l, and matching is
    // exact, so an all-capitals FLAG_FLURRY in the input counts as foreign and stays.
    const std::string allFlags =
        "FLAG_REMOTE_CONFIG;FLAG_FA;FLAG_GA;FLAG_AF;FLAG_FlURRY;FLAG_TENJIN;FLAG_IRONSOURCE;FLAG_YANDEX_METRICA;"
        "FLAG_APPLOVIN;FLAG_SUPERSONIC;";
    // Framework flags are cut as plain text, not as whole entries, until none is left; then empty
    // entries are dropped and the platform's own flags appended. "A;FLAG_AF;B;FLAG_IRONSOURCE;C;"
    // becomes "A;;B;;C;", then "A;B;C;", and with iOsIronSource on, iOS adds FLAG_IRONSOURCE
    // again. In "FLAG_FLAG_FAFA;Z" cutting the inner FLAG_FA joins the rest into a new FLAG_FA,
    // which goes as well, leaving "Z;".
    const Case cases[] = {
        {"nothing on, nothing given", {}, "", "", ""},
        {"remote config serves both platforms",
         {"remoteConfig", "androidAppsFlyer"},
         "",
         "FLAG_REMOTE_CONFIG;",
         "FLAG_REMOTE_CONFIG;FLAG_AF;"},
        {"empty text with only the Android social SDK", {"androidFaceboook"}, "", "", "FLAG_FA;"},
        {"one foreign flag gets a separator", {"androidFaceboook"}, "MY_FLAG", "MY_FLAG;", "MY_FLAG;FLAG_FA;"},
        {"a foreign list keeps its order and loses the old framework flags",
         {"iOsIronSource"},
         "A;FLAG_AF;B;FLAG_IRONSOURCE;C;",
         "A;B;C;FLAG_IRONSOURCE;",
         "A;B;C;"},
        {"an earlier generation is replaced, each flag at most once", everyService, allFlags + "X;" + allFlags,
         "X;" + allFlags, "X;" + allFlags},
        {"runs of separators and a leading one are reduced", {}, ";;A;;;B;", "A;B;", "A;B;"},
        {"a foreign flag containing a framework flag loses that part", {}, "FLAG_FAST;FLAG_GAME", "ST;ME;", "ST;ME;"},
        {"a cut that creates a flag cuts that too", {}, "FLAG_FLAG_FAFA;Z", "Z;", "Z;"},
        {"matching is case-sensitive", {}, "flag_fa;FLAG_FLURRY", "flag_fa;FLAG_FLURRY;", "flag_fa;FLAG_FLURRY;"},
        {"the iOs and android switches add no flag", {"iOs", "android"}, "", "", ""},
        {"every service in declaration order", everyService, "", allFlags, allFlags},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto settings = WithSwitches(c.on);
        // Both lists come from the same instance and the same input, so a switch of one platform
        // that leaked into the other's list would show here. A result that is not empty ends with
        // a separator.
        EXPECT_EQ(settings->GenerateDefine_iOS(c.input), c.expectedIOS);
        EXPECT_EQ(settings->GenerateDefine_Android(c.input), c.expectedAndroid);
    }
}
