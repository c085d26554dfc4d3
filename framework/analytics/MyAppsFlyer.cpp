/*
 * Exposes the component's settings to the scene and, on Start, hands the developer key and debug
 * flag to the attribution SDK, unless remoteConfig is set.
 */
#include "framework/analytics/MyAppsFlyer.h"

#include "platform/services/AttributionService.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(MyAppsFlyer);

void MyAppsFlyer::Fields(engine::FieldVisitor& v) {
    v("devKey", devKey.sceneValue);
    v("appIdIOs", appIdIOs);
    v("isDebug", isDebug);
    v("remoteConfig", remoteConfig);
}

void MyAppsFlyer::Start() {
    if (remoteConfig) return;
    Init();
}

void MyAppsFlyer::Init() {
    // Resolved once, so SetDevKey and InitSdk are given the same key.
    const std::string key = devKey.Effective();
    engine::AttributionService& sdk = engine::GetAttributionService();
    sdk.SetDevKey(key);
    sdk.SetIsDebug(isDebug);
    sdk.InitSdk(key, CALLBACK_OBJECT_NAME);
}

}  // namespace Tallowmere::Scripts::MyAnalytics
