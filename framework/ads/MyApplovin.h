#pragma once
// MyApplovin: holds the SDK key and ad unit ids of one ad network for the ad
// services; no behaviour in the game. The SDK key is a deployment key: the
// scene's maxSdkKey, overridden by $CUTPATH_APPLOVIN_SDK_KEY.

#include <string>

#include "framework/settings/DeploymentKey.h"
#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAds {

class MyApplovin : public engine::Behaviour {
    ENGINE_COMPONENT(MyApplovin)
public:
    Settings::DeploymentKey maxSdkKey{"CUTPATH_APPLOVIN_SDK_KEY"};  // SDK key
    std::string iOSInterID;                                         // interstitial ad unit id of the iOS build
    std::string iOSRewardID;                                        // rewarded ad unit id of the iOS build
    std::string iOSBannerID;                                        // banner ad unit id of the iOS build
    std::string andorindInterId;                                    // interstitial ad unit id of the Android build
    std::string androidRewardId;                                    // rewarded ad unit id of the Android build
    std::string androidBannerId;                                    // banner ad unit id of the Android build
    std::string _interstitialAdUnitId;                              // interstitial ad unit id in use
    std::string _rewardedAdUnitId;                                  // rewarded ad unit id in use
    std::string _bannerAdUnitId;                                    // banner ad unit id in use
    std::string _rewardedCurrentName;                               // name of the current rewarded ad

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Tallowmere::Scripts::MyAds
