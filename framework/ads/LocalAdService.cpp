/*
 * Answers each ad request heard on the bus with one close record. Accept queues the request and
 * starts a wait of its own for it; when the wait ends, or when the component is disabled, Answer
 * removes the entry and raises the matching close.
 */
#include "framework/ads/LocalAdService.h"

#include <algorithm>

#include "framework/events/GlobalEvents.h"

namespace Tallowmere::Scripts::Ads {

ENGINE_REGISTER_COMPONENT(LocalAdService);

void LocalAdService::Fields(engine::FieldVisitor& v) {
    v("closeDelay", closeDelay);
    v("rewardGranted", rewardGranted);
}

void LocalAdService::OnEnable() {
    GlobalEvents<Events::OnAdsInterstitialShow>::Happened.Subscribe(this, &LocalAdService::OnAdsInterstitialShow);
    GlobalEvents<Events::OnAdsRewardedShow>::Happened.Subscribe(this, &LocalAdService::OnAdsRewardedShow);
}

void LocalAdService::OnDisable() {
    GlobalEvents<Events::OnAdsInterstitialShow>::Happened.Unsubscribe(this, &LocalAdService::OnAdsInterstitialShow);
    GlobalEvents<Events::OnAdsRewardedShow>::Happened.Unsubscribe(this, &LocalAdService::OnAdsRewardedShow);
    StopAllCoroutines();
    // Answer erases from pending_, so the loop has to walk a copy.
    const std::vector<Request> waiting = pending_;
    for (const Request& request : waiting) Answer(request);
}

void LocalAdService::OnAdsInterstitialShow(Events::OnAdsInterstitialShow /*obj*/) { Accept(false); }

void LocalAdService::OnAdsRewardedShow(Events::OnAdsRewardedShow /*obj*/) { Accept(true); }

void LocalAdService::Accept(bool rewarded) {
    const Request request{nextId_++, rewarded};
    pending_.push_back(request);
    StartCoroutine(CloseAfterDelay(request.id));
}

engine::Coroutine LocalAdService::CloseAfterDelay(uint64_t id) {
    // Waits run side by side: with a closeDelay of 3, requests at 0 s and 1 s close at 3 s and 4
    // s.
    co_await engine::WaitForSeconds(closeDelay);
    // Looked up by id because earlier answers shift the entries of the vector.
    const auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Request& r) { return r.id == id; });
    if (it != pending_.end()) Answer(*it);
}

void LocalAdService::Answer(const Request& request) {
    const Request answered = request;  // `request` may point into pending_
    // Removed before the record is raised, so a handler that checks IsShowing no longer counts
    // this request.
    std::erase_if(pending_, [&answered](const Request& r) { return r.id == answered.id; });
    if (answered.rewarded) {
        GlobalEvents<Events::OnAdsRewardedClosed>::Call(Events::OnAdsRewardedClosed{rewardGranted});
    } else {
        GlobalEvents<Events::OnAdsInterstitialClosed>::Call(Events::OnAdsInterstitialClosed{});
    }
}

}  // namespace Tallowmere::Scripts::Ads
