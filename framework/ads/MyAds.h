#pragma once
// MyAds: paces interstitial ads with two timers and keeps the interstitial and
// the rewarded ad from overlapping. It never shows ads itself: it asks for one
// by raising a record on the global bus and learns that it is over from the
// close record the ad service raises back.
//
// Pacing (game time): the first interstitial becomes allowed
// interstitialFirstTimer seconds after the component starts; after any ad
// closes, the next becomes allowed interstitialLoopTimer seconds after the
// close. One ad at a time; a request that cannot be granted is dropped, not
// queued. With interstitialAutoShow the interstitial is requested the moment it
// becomes allowed.
//
// The ad service must answer every OnAdsInterstitialShow with exactly one
// OnAdsInterstitialClosed and every OnAdsRewardedShow with exactly one
// OnAdsRewardedClosed, also when no ad could be shown; until then every
// request is dropped. A close that arrives while no ad runs still restarts the
// loop wait.
//
// The two flags are static (process-wide); one instance belongs in the scene
// and runs the timers. The close handlers are subscribed while the component
// is enabled: a close that arrives while it is disabled is not seen.

#include "framework/events/AdsEventRecords.h"
#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAds {

class MyAds : public engine::Behaviour {
    ENGINE_COMPONENT(MyAds)
public:
    float interstitialFirstTimer = 120.0f;  // seconds from Start to the first allowed interstitial
    float interstitialLoopTimer = 60.0f;    // seconds from any close to the next allowed interstitial
    bool interstitialAutoShow = false;      // request the interstitial as soon as a wait ends

    // Raises OnAdsInterstitialShow when an interstitial is allowed and no ad runs.
    static void ShowInterstitial();
    // Raises OnAdsRewardedShow (no name) then OnAdsRewardedTimerStart when no ad runs.
    // Needs no interstitial permission and leaves it as it is.
    static void ShowRewarded();

    // Bus handlers: an ad is over (IsReward of the rewarded close is not looked at).
    void OnAdsInterstitialClosed(Events::OnAdsInterstitialClosed obj);
    void OnAdsRewardedClosed(Events::OnAdsRewardedClosed obj);

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static bool IsShowingAds() { return _isShowingAds; }
    static bool InterstitialCanShow() { return _interstitialCanShow; }
    // Test isolation only: both flags back to clear.
    static void ResetForTests();

private:
    // One pacing wait: after `delay` seconds allow the interstitial (and request it with auto show).
    engine::Coroutine ShowInterstitialCoroutine(float delay);
    // A close of either kind: no ad runs; the running wait is cancelled and the loop wait starts.
    void AdClosed();

    static inline bool _isShowingAds = false;         // an ad was requested and its close has not arrived
    static inline bool _interstitialCanShow = false;  // an interstitial is allowed now
};

}  // namespace Tallowmere::Scripts::MyAds
