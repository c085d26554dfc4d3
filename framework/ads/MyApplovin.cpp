/*
 * Registers the component and binds its ids to named fields, with no other logic.
 */
#include "framework/ads/MyApplovin.h"

namespace Tallowmere::Scripts::MyAds {

ENGINE_REGISTER_COMPONENT(MyApplovin);

void MyApplovin::Fields(engine::FieldVisitor& v) {
    // Binds only the sceneValue of the key, not the whole DeploymentKey; the other fields are
    // bound directly as strings.
    v("maxSdkKey", maxSdkKey.sceneValue);
    v("iOSInterID", iOSInterID);
    v("iOSRewardID", iOSRewardID);
    v("iOSBannerID", iOSBannerID);
    v("andorindInterId", andorindInterId);
    v("androidRewardId", androidRewardId);
    v("androidBannerId", androidBannerId);
    v("_interstitialAdUnitId", _interstitialAdUnitId);
    v("_rewardedAdUnitId", _rewardedAdUnitId);
    v("_bannerAdUnitId", _bannerAdUnitId);
    v("_rewardedCurrentName", _rewardedCurrentName);
}

}  // namespace Tallowmere::Scripts::MyAds
