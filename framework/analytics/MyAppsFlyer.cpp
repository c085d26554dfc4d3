#include "framework/analytics/MyAppsFlyer.h"

#include "framework/settings/DeploymentSetting.h"
#include "platform/services/AttributionService.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(MyAppsFlyer);

void MyAppsFlyer::Fields(engine::FieldVisitor& v) {
    v("devKey", devKey);
    v("appIdIOs", appIdIOs);
    v("isDebug", isDebug);
    v("remoteConfig", remoteConfig);
}

void MyAppsFlyer::Start() {
    if (remoteConfig) return;
    Init();
}

std::string MyAppsFlyer::EffectiveDevKey() const { return Settings::DeploymentSetting(DEV_KEY_ENVIRONMENT, devKey); }

void MyAppsFlyer::Init() {
    const std::string key = EffectiveDevKey();
    engine::AttributionService& sdk = engine::GetAttributionService();
    sdk.SetDevKey(key);
    sdk.SetIsDebug(isDebug);
    sdk.InitSdk(key, CALLBACK_OBJECT_NAME);
}

}  // namespace Tallowmere::Scripts::MyAnalytics
