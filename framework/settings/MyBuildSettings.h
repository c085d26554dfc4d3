#pragma once
// MyBuildSettings: which outside services go into the iOS and the Android
// build, kept as switches in stored settings, and the compile-flag list made
// from them.
//
// Each switch is stored under "BuildSettings: " + its field name, 1 for on and
// 0 for off; absent or any other value reads as off. In the game only the
// loading happens (on wake, overwriting the scene values); Save and the flag
// generation are for the build tooling (see BuildFlagsCommand.h).
//
// Flag lists are ";"-separated. GenerateDefine_iOS(value) / _Android(value)
// remove every framework flag from `value` (each occurrence anywhere, also
// inside a longer name, and occurrences created by a cut), drop the empty
// entries this leaves (RemoveGarbage: the remaining entries joined by single
// ";", no leading or trailing ";"), end a non-empty result with ";" and append
// the flags switched on for the platform, each followed by ";".

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::Settings {

class MyBuildSettings : public engine::Behaviour {
    ENGINE_COMPONENT(MyBuildSettings)
public:
    static constexpr const char* FLAG_REMOTECONFIG = "FLAG_REMOTE_CONFIG";
    static constexpr const char* FLAG_FACEBOOK = "FLAG_FA";
    static constexpr const char* FLAG_GAME_ANALYTICS = "FLAG_GA";
    static constexpr const char* FLAG_APPS_FLYER = "FLAG_AF";
    static constexpr const char* FLAG_FLURRY = "FLAG_FlURRY";  // lower-case l as the seventh character
    static constexpr const char* FLAG_TENJIN = "FLAG_TENJIN";
    static constexpr const char* FLAG_IRONSOURCE = "FLAG_IRONSOURCE";
    static constexpr const char* FLAG_YANDEX_METRICA = "FLAG_YANDEX_METRICA";
    static constexpr const char* FLAG_APPLOVIN = "FLAG_APPLOVIN";
    static constexpr const char* FLAG_SUPERSONIC = "FLAG_SUPERSONIC";
    // Prefix of the stored key of each switch.
    static constexpr const char* KEY_PREFIX = "BuildSettings: ";
    static constexpr size_t SWITCH_COUNT = 21;

    // Switches, in declaration (and storage) order.
    bool remoteConfig = false;  // remote configuration, both platforms
    bool iOs = false;           // iOS build wanted (stored, not used for flags)
    bool iOsFaceboook = false;
    bool iOsGameAnalytics = false;
    bool iOsAppsFlyer = false;
    bool iOsFlurry = false;
    bool iOsTenjin = false;
    bool iOsIronSource = false;
    bool iOsYandexMetrica = false;
    bool iOsAppLovin = false;
    bool iOsSuperSonic = false;
    bool android = false;  // Android build wanted (stored, not used for flags)
    bool androidFaceboook = false;
    bool androidGameAnalytics = false;
    bool androidAppsFlyer = false;
    bool androidFlurry = false;
    bool androidTenjin = false;
    bool androidIronSource = false;
    bool androidYandexMetrica = false;
    bool androidAppLovin = false;
    bool androidSuperSonic = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override { Load(); }

    // Writes all 21 switches to stored settings, in declaration order; does not flush.
    void Save() const;
    std::string GenerateDefine_iOS(const std::string& value) const;
    std::string GenerateDefine_Android(const std::string& value) const;

    // The field names of the switches, in declaration order.
    static std::array<const char*, SWITCH_COUNT> SwitchNames();
    // The switch named `name`, or null when there is none of that name.
    bool* FindSwitch(const std::string& name);

private:
    friend int RunBuildFlagsCommand(const std::vector<std::string>&, std::ostream&, std::ostream&);

    // Reads all 21 switches from stored settings (only a stored 1 is on).
    void Load();
    std::string GenerateDefines_iOS() const;
    std::string GenerateDefines_Android() const;
    static std::string GenerateDefine(const std::string& value, const std::string& generated);
    static std::string ClearOldDefines(std::string value);
    static std::string RemoveKey(std::string value, const std::string& key);
    static std::string RemoveGarbage(const std::string& value);
};

}  // namespace Tallowmere::Scripts::Settings
