#pragma once
// Event records exchanged on the global bus between the ads coordinator and the
// ad services. Plain values, copied on every pass.
//
// The coordinator raises OnAdsInterstitialShow, OnAdsRewardedShow (then
// OnAdsRewardedTimerStart) and expects exactly one OnAdsInterstitialClosed /
// OnAdsRewardedClosed back per request. The other records are declared for the
// framework and have no publisher or subscriber in the game.

#include <string>

namespace Tallowmere::Scripts::Events {

struct OnAdsInterstitialShow {};
struct OnAdsInterstitialClosed {};
struct OnAdsRewardedShow {
    std::string Name;  // name of the requested rewarded ad; empty: none given
};
struct OnAdsRewardedTimerStart {};
struct OnAdsRewardedClosed {
    bool IsReward = false;  // whether the reward is granted
};
struct OnAdsDisable {};
struct OnAdsRewardedTimerEnd {};
struct OnAdsRewardedReward {};
struct OnAdsBannerShow {};
struct OnAdsBannerHide {};

}  // namespace Tallowmere::Scripts::Events
