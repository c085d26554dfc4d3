/*
 * Registers the key holder and lets the scene fill the sceneValue part of both API keys.
 */
#include "framework/analytics/MyFlurry.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(MyFlurry);

void MyFlurry::Fields(engine::FieldVisitor& v) {
    v("flurryAndroidApiKey", flurryAndroidApiKey.sceneValue);
    v("flurryIosApiKey", flurryIosApiKey.sceneValue);
}

}  // namespace Tallowmere::Scripts::MyAnalytics
