#pragma once
// MyIronSource: holds the settings of one ad network for the ad services; no
// behaviour in the game. The app keys are deployment keys: the scene's values,
// overridden by $CUTPATH_IRONSOURCE_APP_KEY_IOS / $CUTPATH_IRONSOURCE_APP_KEY_ANDROID.

#include "framework/settings/DeploymentKey.h"
#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::Ads {

class MyIronSource : public engine::Behaviour {
    ENGINE_COMPONENT(MyIronSource)
public:
    Settings::DeploymentKey _appKeyIOS{"CUTPATH_IRONSOURCE_APP_KEY_IOS"};             // app key of the iOS build
    Settings::DeploymentKey _appKeyGooglePlay{"CUTPATH_IRONSOURCE_APP_KEY_ANDROID"};  // of the Android build
    bool isDebug = true;                                                              // the network's debug mode

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Tallowmere::Scripts::Ads
