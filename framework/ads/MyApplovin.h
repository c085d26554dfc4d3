#pragma once
// MyApplovin: holds the SDK key and ad unit ids of one ad network for the ad
// services; no behaviour in the game. The SDK key is a deployment setting: the
// scene's maxSdkKey, overridden by $CUTPATH_APPLOVIN_SDK_KEY. Never log it.

#include <string>

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAds {

class MyApplovin : public engine::Behaviour {
    ENGINE_COMPONENT(MyApplovin)
public:
    static constexpr const char* SDK_KEY_ENVIRONMENT = "CUTPATH_APPLOVIN_SDK_KEY";

    std::string maxSdkKey;              // SDK key (secret)
    std::string iOSInterID;             // interstitial ad unit id of the iOS build
    std::string iOSRewardID;            // rewarded ad unit id of the iOS build
    std::string iOSBannerID;            // banner ad unit id of the iOS build
    std::string andorindInterId;        // interstitial ad unit id of the Android build
    std::string androidRewardId;        // rewarded ad unit id of the Android build
    std::string androidBannerId;        // banner ad unit id of the Android build
    std::string _interstitialAdUnitId;  // interstitial ad unit id in use
    std::string _rewardedAdUnitId;      // rewarded ad unit id in use
    std::string _bannerAdUnitId;        // banner ad unit id in use
    std::string _rewardedCurrentName;   // name of the current rewarded ad

    void Fields(engine::FieldVisitor& v) override;

    std::string EffectiveSdkKey() const;
};

}  // namespace Tallowmere::Scripts::MyAds
