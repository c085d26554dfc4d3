/*
 * Keeps the build switches in StoredSettings and turns them into compile-flag text. Two constant
 * tables drive the work: SWITCHES ties names to fields for scene reading, loading, saving and
 * lookup, and FLAGS ties flag texts to one switch per platform. A define text passes through
 * ClearOldDefines first and gets the generated flags appended after, so flags from an earlier run
 * don't pile up.
 */
#include "framework/settings/MyBuildSettings.h"

#include <cassert>

#include "platform/storage/StoredSettings.h"

namespace Tallowmere::Scripts::Settings {

ENGINE_REGISTER_COMPONENT(MyBuildSettings);

namespace {

using Switch = bool MyBuildSettings::*;

// Holds a pointer to member, not an address, so one constant table serves any MyBuildSettings
// object through this->*s.field.
struct SwitchEntry {
    const char* name;  // field name; the stored key is KEY_PREFIX + name
    Switch field;
};

// Every switch, in declaration order: the one list that Fields, Load, Save and lookup walk.
constexpr std::array<SwitchEntry, MyBuildSettings::SWITCH_COUNT> SWITCHES = {{
    {"remoteConfig", &MyBuildSettings::remoteConfig},
    {"iOs", &MyBuildSettings::iOs},
    {"iOsFaceboook", &MyBuildSettings::iOsFaceboook},
    {"iOsGameAnalytics", &MyBuildSettings::iOsGameAnalytics},
    {"iOsAppsFlyer", &MyBuildSettings::iOsAppsFlyer},
    {"iOsFlurry", &MyBuildSettings::iOsFlurry},
    {"iOsTenjin", &MyBuildSettings::iOsTenjin},
    {"iOsIronSource", &MyBuildSettings::iOsIronSource},
    {"iOsYandexMetrica", &MyBuildSettings::iOsYandexMetrica},
    {"iOsAppLovin", &MyBuildSettings::iOsAppLovin},
    {"iOsSuperSonic", &MyBuildSettings::iOsSuperSonic},
    {"android", &MyBuildSettings::android},
    {"androidFaceboook", &MyBuildSettings::androidFaceboook},
    {"androidGameAnalytics", &MyBuildSettings::androidGameAnalytics},
    {"androidAppsFlyer", &MyBuildSettings::androidAppsFlyer},
    {"androidFlurry", &MyBuildSettings::androidFlurry},
    {"androidTenjin", &MyBuildSettings::androidTenjin},
    {"androidIronSource", &MyBuildSettings::androidIronSource},
    {"androidYandexMetrica", &MyBuildSettings::androidYandexMetrica},
    {"androidAppLovin", &MyBuildSettings::androidAppLovin},
    {"androidSuperSonic", &MyBuildSettings::androidSuperSonic},
}};

// One row feeds both platforms: remoteConfig stands in both columns because it has no per-platform
// switch, and iOs and android select no flag.
struct FlagEntry {
    const char* flag;
    Switch iOS;      // switch that selects the flag in the iOS list
    Switch android;  // ... in the Android list
};

// The framework's flags in generation (and removal) order.
constexpr std::array<FlagEntry, 10> FLAGS = {{
    {MyBuildSettings::FLAG_REMOTECONFIG, &MyBuildSettings::remoteConfig, &MyBuildSettings::remoteConfig},
    {MyBuildSettings::FLAG_FACEBOOK, &MyBuildSettings::iOsFaceboook, &MyBuildSettings::androidFaceboook},
    {MyBuildSettings::FLAG_GAME_ANALYTICS, &MyBuildSettings::iOsGameAnalytics, &MyBuildSettings::androidGameAnalytics},
    {MyBuildSettings::FLAG_APPS_FLYER, &MyBuildSettings::iOsAppsFlyer, &MyBuildSettings::androidAppsFlyer},
    {MyBuildSettings::FLAG_FLURRY, &MyBuildSettings::iOsFlurry, &MyBuildSettings::androidFlurry},
    {MyBuildSettings::FLAG_TENJIN, &MyBuildSettings::iOsTenjin, &MyBuildSettings::androidTenjin},
    {MyBuildSettings::FLAG_IRONSOURCE, &MyBuildSettings::iOsIronSource, &MyBuildSettings::androidIronSource},
    {MyBuildSettings::FLAG_YANDEX_METRICA, &MyBuildSettings::iOsYandexMetrica, &MyBuildSettings::androidYandexMetrica},
    {MyBuildSettings::FLAG_APPLOVIN, &MyBuildSettings::iOsAppLovin, &MyBuildSettings::androidAppLovin},
    {MyBuildSettings::FLAG_SUPERSONIC, &MyBuildSettings::iOsSuperSonic, &MyBuildSettings::androidSuperSonic},
}};

// The stored key contains the field name, as in "BuildSettings: iOsTenjin", so renaming an entry
// in SWITCHES leaves its saved value behind and the switch loads as off.
std::string KeyOf(const char* name) { return std::string(MyBuildSettings::KEY_PREFIX) + name; }

// `platform` picks a column of FLAGS, and the switch found there is then read from `settings`.
// With remoteConfig and iOsTenjin on, the iOS column gives "FLAG_REMOTE_CONFIG;FLAG_TENJIN;"; with
// no switch on the result is empty.
std::string Generate(const MyBuildSettings& settings, Switch FlagEntry::*platform) {
    std::string out;
    for (const FlagEntry& entry : FLAGS) {
        if (settings.*(entry.*platform)) out += std::string(entry.flag) + ";";
    }
    return out;
}

}  // namespace

void MyBuildSettings::Fields(engine::FieldVisitor& v) {
    for (const SwitchEntry& s : SWITCHES) v(s.name, this->*s.field);
}

std::array<const char*, MyBuildSettings::SWITCH_COUNT> MyBuildSettings::SwitchNames() {
    std::array<const char*, SWITCH_COUNT> names{};
    for (size_t i = 0; i < SWITCH_COUNT; ++i) names[i] = SWITCHES[i].name;
    return names;
}

// The match is exact, including case. The pointer leads into this object, so a write through it
// reaches the store only after Save.
bool* MyBuildSettings::FindSwitch(const std::string& name) {
    for (const SwitchEntry& s : SWITCHES) {
        if (name == s.name) return &(this->*s.field);
    }
    return nullptr;
}

void MyBuildSettings::Load() {
    const engine::StoredSettings& store = engine::StoredSettings::Global();
    for (const SwitchEntry& s : SWITCHES) this->*s.field = store.GetInt(KeyOf(s.name), 0) == 1;
}

// Writes this object's value for every switch, so to change one switch call Load first, or the
// other stored values are replaced by the defaults.
void MyBuildSettings::Save() const {
    engine::StoredSettings& store = engine::StoredSettings::Global();
    for (const SwitchEntry& s : SWITCHES) store.SetInt(KeyOf(s.name), this->*s.field ? 1 : 0);
}

std::string MyBuildSettings::GenerateDefines_iOS() const { return Generate(*this, &FlagEntry::iOS); }

std::string MyBuildSettings::GenerateDefines_Android() const { return Generate(*this, &FlagEntry::android); }

std::string MyBuildSettings::GenerateDefine_iOS(const std::string& value) const {
    return GenerateDefine(value, GenerateDefines_iOS());
}

std::string MyBuildSettings::GenerateDefine_Android(const std::string& value) const {
    return GenerateDefine(value, GenerateDefines_Android());
}

// "A;FLAG_TENJIN;B" with "FLAG_AF;" generated is cleaned to "A;B", closed to "A;B;" and returned
// as "A;B;FLAG_AF;". Feeding that result in again gives the same text.
std::string MyBuildSettings::GenerateDefine(const std::string& value, const std::string& generated) {
    std::string cleaned = ClearOldDefines(value);
    // A text whose last ";" is not its last character gets one; an empty text
    // (no ";" and no last character) gets none.
    if (!cleaned.empty() && cleaned.back() != ';') cleaned += ';';
    return cleaned + generated;
}

std::string MyBuildSettings::ClearOldDefines(std::string value) {
    // RemoveGarbage has to come after the cuts, since cutting a whole entry leaves an empty one,
    // as in "A;;B".
    for (const FlagEntry& entry : FLAGS) value = RemoveKey(std::move(value), entry.flag);
    return RemoveGarbage(value);
}

// Searches from the start after each cut, because a cut can join a new occurrence: for "FLAG_FA",
// the text "FLAG_FLAG_FAFA" becomes "FLAG_FA" and then empty. Each cut shortens the text, so a
// non-empty key ends the loop.
std::string MyBuildSettings::RemoveKey(std::string value, const std::string& key) {
    assert(!key.empty() && "removing an empty flag would never end");
    for (size_t at = value.find(key); at != std::string::npos; at = value.find(key)) value.erase(at, key.size());
    return value;
}

std::string MyBuildSettings::RemoveGarbage(const std::string& value) {
    std::string out;
    size_t begin = 0;
    // In "A;;B" the entries are [0,1), [2,2) and [3,4); the middle one is empty and dropped,
    // giving "A;B". The last entry ends at size(), which puts begin at 5, past the size of 4, and
    // stops the loop.
    while (begin <= value.size()) {
        size_t end = value.find(';', begin);
        if (end == std::string::npos) end = value.size();
        if (end > begin) {
            if (!out.empty()) out += ';';
            out.append(value, begin, end - begin);
        }
        begin = end + 1;
    }
    return out;
}

}  // namespace Tallowmere::Scripts::Settings
