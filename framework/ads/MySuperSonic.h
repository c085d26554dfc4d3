#pragma once
// MySuperSonic: holds the API keys of one ad network for the ad services; no
// behaviour in the game. The keys are deployment keys: the scene's values,
// overridden by $CUTPATH_SUPERSONIC_API_KEY_IOS / $CUTPATH_SUPERSONIC_API_KEY_ANDROID.

#include "framework/settings/DeploymentKey.h"
#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::Ads {

class MySuperSonic : public engine::Behaviour {
    ENGINE_COMPONENT(MySuperSonic)
public:
    Settings::DeploymentKey _apiKeyIOS{"CUTPATH_SUPERSONIC_API_KEY_IOS"};             // API key of the iOS build
    Settings::DeploymentKey _apiKeyGooglePlay{"CUTPATH_SUPERSONIC_API_KEY_ANDROID"};  // of the Android build

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Tallowmere::Scripts::Ads
