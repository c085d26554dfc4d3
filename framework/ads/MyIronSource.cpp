/*
 * Registers the component and binds two app keys, through their sceneValue, and the debug switch
 * to named fields.
 */
#include "framework/ads/MyIronSource.h"

namespace Tallowmere::Scripts::Ads {

ENGINE_REGISTER_COMPONENT(MyIronSource);

void MyIronSource::Fields(engine::FieldVisitor& v) {
    v("_appKeyIOS", _appKeyIOS.sceneValue);
    v("_appKeyGooglePlay", _appKeyGooglePlay.sceneValue);
    v("isDebug", isDebug);
}

}  // namespace Tallowmere::Scripts::Ads
