/*
 * Brings up the social SDK from Awake and reports activation, either at once or from the
 * completion callback.
 */
#include "framework/analytics/MyFacebookAnalytics.h"

#include "platform/services/DebugLog.h"
#include "platform/services/SocialService.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(MyFacebookAnalytics);

void MyFacebookAnalytics::Awake() {
    engine::SocialService& sdk = engine::GetSocialService();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The lambda holds a Ref instead of a raw this, because initialisation may finish after the
    // component is gone; Get is then null.
    const engine::Ref<MyFacebookAnalytics> self(this);
    sdk.Init([self] {
        if (MyFacebookAnalytics* component = self.Get()) component->InitCallback();
    });
}

void MyFacebookAnalytics::InitCallback() {
    engine::SocialService& sdk = engine::GetSocialService();
    // Completion alone does not mean success, so the state is asked again here.
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        engine::Debug::Log("Facebook SDK - Initialized");
    } else {
        engine::Debug::Log("Failed to Initialize the Facebook SDK");
    }
}

}  // namespace Tallowmere::Scripts::MyAnalytics
