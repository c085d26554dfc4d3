/*
 * Keeps one pacing timer and two shared flags that decide whether an ad request goes out on the
 * bus. The timer grants the interstitial permission, ShowInterstitial spends it, and a close of
 * either kind frees the ad slot and restarts the timer.
 */
#include "framework/ads/MyAds.h"

#include "framework/events/GlobalEvents.h"

namespace Tallowmere::Scripts::MyAds {

ENGINE_REGISTER_COMPONENT(MyAds);

void MyAds::Fields(engine::FieldVisitor& v) {
    v("interstitialFirstTimer", interstitialFirstTimer);
    v("interstitialLoopTimer", interstitialLoopTimer);
    v("interstitialAutoShow", interstitialAutoShow);
}

void MyAds::OnEnable() {
    GlobalEvents<Events::OnAdsInterstitialClosed>::Happened.Subscribe(this, &MyAds::OnAdsInterstitialClosed);
    GlobalEvents<Events::OnAdsRewardedClosed>::Happened.Subscribe(this, &MyAds::OnAdsRewardedClosed);
}

void MyAds::OnDisable() {
    GlobalEvents<Events::OnAdsInterstitialClosed>::Happened.Unsubscribe(this, &MyAds::OnAdsInterstitialClosed);
    GlobalEvents<Events::OnAdsRewardedClosed>::Happened.Unsubscribe(this, &MyAds::OnAdsRewardedClosed);
}

void MyAds::Start() {
    StopAllCoroutines();
    StartCoroutine(ShowInterstitialCoroutine(interstitialFirstTimer));
}

engine::Coroutine MyAds::ShowInterstitialCoroutine(float delay) {
    co_await engine::WaitForSeconds(delay);
    _interstitialCanShow = true;
    if (interstitialAutoShow) ShowInterstitial();
}

void MyAds::ShowInterstitial() {
    if (_isShowingAds || !_interstitialCanShow) return;
    // Both flags change before the record is raised: a close raised from inside the call must find
    // the flag set, or setting it afterwards would block every later ad.
    _isShowingAds = true;
    _interstitialCanShow = false;
    GlobalEvents<Events::OnAdsInterstitialShow>::Call(Events::OnAdsInterstitialShow{});
}

void MyAds::ShowRewarded() {
    if (_isShowingAds) return;
    _isShowingAds = true;
    GlobalEvents<Events::OnAdsRewardedShow>::Call(Events::OnAdsRewardedShow{});
    GlobalEvents<Events::OnAdsRewardedTimerStart>::Call(Events::OnAdsRewardedTimerStart{});
}

void MyAds::OnAdsInterstitialClosed(Events::OnAdsInterstitialClosed /*obj*/) { AdClosed(); }

void MyAds::OnAdsRewardedClosed(Events::OnAdsRewardedClosed /*obj*/) { AdClosed(); }

void MyAds::AdClosed() {
    _isShowingAds = false;
    // Leaves a single timer running: a rewarded ad closed 100 s into the first 120 s wait moves
    // the permission to 160 s. A permission already granted stays.
    StopAllCoroutines();
    StartCoroutine(ShowInterstitialCoroutine(interstitialLoopTimer));
}

void MyAds::ResetForTests() {
    _isShowingAds = false;
    _interstitialCanShow = false;
}

}  // namespace Tallowmere::Scripts::MyAds
