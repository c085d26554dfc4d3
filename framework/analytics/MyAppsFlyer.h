#pragma once
// MyAppsFlyer: starts the attribution SDK when the component starts.
//
// Start: unless remoteConfig is set, Init sets the SDK's developer key, then
// its debug flag, then initialises it with the developer key and the callback
// object name "AppsFlyerTrackerCallbacks" (the scene object of that name
// carries the SDK's callback receiver). The developer key is a deployment
// key: the scene's devKey, overridden by $CUTPATH_APPSFLYER_DEV_KEY when set.

#include <string>

#include "framework/settings/DeploymentKey.h"
#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class MyAppsFlyer : public engine::Behaviour {
    ENGINE_COMPONENT(MyAppsFlyer)
public:
    static constexpr const char* CALLBACK_OBJECT_NAME = "AppsFlyerTrackerCallbacks";
    Settings::DeploymentKey devKey{"CUTPATH_APPSFLYER_DEV_KEY"};  // developer key of the attribution service
    std::string appIdIOs = "Number Only";                         // app id of the iOS build, digits only; not read here
    bool isDebug = false;                                         // passed to the SDK's debug switch
    bool remoteConfig = false;                                    // set: this component does not start the SDK

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    void Init();
};

}  // namespace Tallowmere::Scripts::MyAnalytics
