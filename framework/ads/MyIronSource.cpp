#include "framework/ads/MyIronSource.h"

#include "framework/settings/DeploymentSetting.h"

namespace Tallowmere::Scripts::Ads {

ENGINE_REGISTER_COMPONENT(MyIronSource);

void MyIronSource::Fields(engine::FieldVisitor& v) {
    v("_appKeyIOS", _appKeyIOS);
    v("_appKeyGooglePlay", _appKeyGooglePlay);
    v("isDebug", isDebug);
}

std::string MyIronSource::EffectiveAppKeyIOS() const {
    return Settings::DeploymentSetting(IOS_KEY_ENVIRONMENT, _appKeyIOS);
}

std::string MyIronSource::EffectiveAppKeyGooglePlay() const {
    return Settings::DeploymentSetting(ANDROID_KEY_ENVIRONMENT, _appKeyGooglePlay);
}

}  // namespace Tallowmere::Scripts::Ads
