#pragma once
// MyFlurry: holds the API keys of another analytics service; its start hook
// does nothing. The keys are deployment keys: the scene's values, overridden
// by $CUTPATH_FLURRY_API_KEY_ANDROID / $CUTPATH_FLURRY_API_KEY_IOS.

#include "framework/settings/DeploymentKey.h"
#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class MyFlurry : public engine::Behaviour {
    ENGINE_COMPONENT(MyFlurry)
public:
    Settings::DeploymentKey flurryAndroidApiKey{"CUTPATH_FLURRY_API_KEY_ANDROID"};  // API key of the Android build
    Settings::DeploymentKey flurryIosApiKey{"CUTPATH_FLURRY_API_KEY_IOS"};          // API key of the iOS build

    void Fields(engine::FieldVisitor& v) override;
    void Start() override {}
};

}  // namespace Tallowmere::Scripts::MyAnalytics
