#pragma once
// MyAppsFlyer: starts the attribution SDK when the component starts.
//
// Start: unless remoteConfig is set, Init sets the SDK's developer key, then
// its debug flag, then initialises it with the developer key and the callback
// object name "AppsFlyerTrackerCallbacks" (the scene object of that name
// carries the SDK's callback receiver). The developer key is a deployment
// setting: the scene's devKey, overridden by $CUTPATH_APPSFLYER_DEV_KEY when
// set. It is never written to a log.

#include <string>

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class MyAppsFlyer : public engine::Behaviour {
    ENGINE_COMPONENT(MyAppsFlyer)
public:
    static constexpr const char* CALLBACK_OBJECT_NAME = "AppsFlyerTrackerCallbacks";
    static constexpr const char* DEV_KEY_ENVIRONMENT = "CUTPATH_APPSFLYER_DEV_KEY";

    std::string devKey;                    // developer key of the attribution service (secret)
    std::string appIdIOs = "Number Only";  // app id of the iOS build, digits only; not read here
    bool isDebug = false;                  // passed to the SDK's debug switch
    bool remoteConfig = false;             // set: this component does not start the SDK

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    // The developer key in effect: the environment's when set, else the scene's.
    std::string EffectiveDevKey() const;

private:
    void Init();
};

}  // namespace Tallowmere::Scripts::MyAnalytics
