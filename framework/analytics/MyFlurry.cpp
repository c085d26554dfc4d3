#include "framework/analytics/MyFlurry.h"

#include "framework/settings/DeploymentSetting.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(MyFlurry);

void MyFlurry::Fields(engine::FieldVisitor& v) {
    v("flurryAndroidApiKey", flurryAndroidApiKey);
    v("flurryIosApiKey", flurryIosApiKey);
}

std::string MyFlurry::EffectiveAndroidApiKey() const {
    return Settings::DeploymentSetting(ANDROID_KEY_ENVIRONMENT, flurryAndroidApiKey);
}

std::string MyFlurry::EffectiveIosApiKey() const {
    return Settings::DeploymentSetting(IOS_KEY_ENVIRONMENT, flurryIosApiKey);
}

}  // namespace Tallowmere::Scripts::MyAnalytics
