#pragma once
// MyFacebookAnalytics: starts the social SDK when the component wakes and
// reports the app's activation.
//
// Awake: if the SDK is initialised already, report activation and stop;
// otherwise start its initialisation with InitCallback as the completion
// callback. InitCallback: on success report activation, then log
// "Facebook SDK - Initialized"; otherwise log "Failed to Initialize the
// Facebook SDK" (not retried). A completion that arrives after this component
// was destroyed does nothing.

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class MyFacebookAnalytics : public engine::Behaviour {
    ENGINE_COMPONENT(MyFacebookAnalytics)
public:
    void Awake() override;

private:
    void InitCallback();
};

}  // namespace Tallowmere::Scripts::MyAnalytics
