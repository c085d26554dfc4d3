#include "framework/analytics/MyTenjin.h"

#include "framework/settings/DeploymentSetting.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(MyTenjin);

const std::string& MyTenjin::DefaultPublisherKey() {
    static const std::string key = "JNLMSIW9LXUYPDMTZCJ73ICFDTHVS12D";
    return key;
}

std::string MyTenjin::EffectivePublisherKey() const {
    const std::string fromSceneOrDefault = publisherKey.empty() ? DefaultPublisherKey() : publisherKey;
    return Settings::DeploymentSetting(PUBLISHER_KEY_ENVIRONMENT, fromSceneOrDefault);
}

}  // namespace Tallowmere::Scripts::MyAnalytics
