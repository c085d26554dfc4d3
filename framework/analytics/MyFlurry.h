#pragma once
// MyFlurry: holds the API keys of another analytics service; its start hook
// does nothing. The keys are deployment settings: the scene's values,
// overridden by $CUTPATH_FLURRY_API_KEY_ANDROID / $CUTPATH_FLURRY_API_KEY_IOS.

#include <string>

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class MyFlurry : public engine::Behaviour {
    ENGINE_COMPONENT(MyFlurry)
public:
    static constexpr const char* ANDROID_KEY_ENVIRONMENT = "CUTPATH_FLURRY_API_KEY_ANDROID";
    static constexpr const char* IOS_KEY_ENVIRONMENT = "CUTPATH_FLURRY_API_KEY_IOS";

    std::string flurryAndroidApiKey;  // API key of the Android build (secret)
    std::string flurryIosApiKey;      // API key of the iOS build (secret)

    void Fields(engine::FieldVisitor& v) override;
    void Start() override {}

    std::string EffectiveAndroidApiKey() const;
    std::string EffectiveIosApiKey() const;
};

}  // namespace Tallowmere::Scripts::MyAnalytics
