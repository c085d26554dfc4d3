#pragma once
// LocalAdService: the ad service of the desktop build. It stands where the ad
// mediation SDKs stand on phones: it listens on the global bus for the ads
// coordinator's requests and answers each one with exactly one close record
// after closeDelay seconds of game time - OnAdsInterstitialClosed for an
// OnAdsInterstitialShow, OnAdsRewardedClosed (IsReward = rewardGranted) for an
// OnAdsRewardedShow. The windowed build shows an overlay while IsShowing().
//
// Requests are heard while the component is enabled. Requests still waiting
// when it is disabled or destroyed are answered at once, in request order, so
// the coordinator is never left waiting for a close that cannot come.

#include <cstdint>
#include <vector>

#include "framework/events/AdsEventRecords.h"
#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::Ads {

class LocalAdService : public engine::Behaviour {
    ENGINE_COMPONENT(LocalAdService)
public:
    float closeDelay = 3.0f;    // seconds of game time from a request to its close record
    bool rewardGranted = true;  // IsReward of every rewarded close

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // An ad is "on screen": a request has been heard and not answered yet.
    bool IsShowing() const { return !pending_.empty(); }
    // The oldest unanswered request is a rewarded one.
    bool IsShowingRewarded() const { return !pending_.empty() && pending_.front().rewarded; }

    // Bus handlers: one request each.
    void OnAdsInterstitialShow(Events::OnAdsInterstitialShow obj);
    void OnAdsRewardedShow(Events::OnAdsRewardedShow obj);

private:
    struct Request {
        uint64_t id;    // tells the waits apart
        bool rewarded;  // kind of ad requested
    };
    void Accept(bool rewarded);
    engine::Coroutine CloseAfterDelay(uint64_t id);
    // Forgets the request and raises its close record.
    void Answer(const Request& request);

    std::vector<Request> pending_;  // unanswered requests, in request order
    uint64_t nextId_ = 1;
};

}  // namespace Tallowmere::Scripts::Ads
