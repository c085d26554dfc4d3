/*
 * Registers the component and binds the sceneValue of both API keys to named fields.
 */
#include "framework/ads/MySuperSonic.h"

namespace Tallowmere::Scripts::Ads {

ENGINE_REGISTER_COMPONENT(MySuperSonic);

void MySuperSonic::Fields(engine::FieldVisitor& v) {
    v("_apiKeyIOS", _apiKeyIOS.sceneValue);
    v("_apiKeyGooglePlay", _apiKeyGooglePlay.sceneValue);
}

}  // namespace Tallowmere::Scripts::Ads
