#include "framework/ads/MySuperSonic.h"

#include "framework/settings/DeploymentSetting.h"

namespace Tallowmere::Scripts::Ads {

ENGINE_REGISTER_COMPONENT(MySuperSonic);

void MySuperSonic::Fields(engine::FieldVisitor& v) {
    v("_apiKeyIOS", _apiKeyIOS);
    v("_apiKeyGooglePlay", _apiKeyGooglePlay);
}

std::string MySuperSonic::EffectiveApiKeyIOS() const {
    return Settings::DeploymentSetting(IOS_KEY_ENVIRONMENT, _apiKeyIOS);
}

std::string MySuperSonic::EffectiveApiKeyGooglePlay() const {
    return Settings::DeploymentSetting(ANDROID_KEY_ENVIRONMENT, _apiKeyGooglePlay);
}

}  // namespace Tallowmere::Scripts::Ads
