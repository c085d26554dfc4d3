#pragma once
// MySuperSonic: holds the API keys of one ad network for the ad services; no
// behaviour in the game. The keys are deployment settings: the scene's values,
// overridden by $CUTPATH_SUPERSONIC_API_KEY_IOS / $CUTPATH_SUPERSONIC_API_KEY_ANDROID.
// Never log them.

#include <string>

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::Ads {

class MySuperSonic : public engine::Behaviour {
    ENGINE_COMPONENT(MySuperSonic)
public:
    static constexpr const char* IOS_KEY_ENVIRONMENT = "CUTPATH_SUPERSONIC_API_KEY_IOS";
    static constexpr const char* ANDROID_KEY_ENVIRONMENT = "CUTPATH_SUPERSONIC_API_KEY_ANDROID";

    std::string _apiKeyIOS;         // API key of the iOS build (secret)
    std::string _apiKeyGooglePlay;  // API key of the Android build (secret)

    void Fields(engine::FieldVisitor& v) override;

    std::string EffectiveApiKeyIOS() const;
    std::string EffectiveApiKeyGooglePlay() const;
};

}  // namespace Tallowmere::Scripts::Ads
