#pragma once
// MyIronSource: holds the settings of one ad network for the ad services; no
// behaviour in the game. The app keys are deployment settings: the scene's
// values, overridden by $CUTPATH_IRONSOURCE_APP_KEY_IOS /
// $CUTPATH_IRONSOURCE_APP_KEY_ANDROID. Never log them.

#include <string>

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::Ads {

class MyIronSource : public engine::Behaviour {
    ENGINE_COMPONENT(MyIronSource)
public:
    static constexpr const char* IOS_KEY_ENVIRONMENT = "CUTPATH_IRONSOURCE_APP_KEY_IOS";
    static constexpr const char* ANDROID_KEY_ENVIRONMENT = "CUTPATH_IRONSOURCE_APP_KEY_ANDROID";

    std::string _appKeyIOS;         // app key of the iOS build (secret)
    std::string _appKeyGooglePlay;  // app key of the Android build (secret)
    bool isDebug = true;            // the network's debug mode

    void Fields(engine::FieldVisitor& v) override;

    std::string EffectiveAppKeyIOS() const;
    std::string EffectiveAppKeyGooglePlay() const;
};

}  // namespace Tallowmere::Scripts::Ads
