// The ads coordinator's timelines in game time, driven through the frame loop,
// with the ad service played by the test through the bus.

#include <cstdio>
#include <memory>

#include "FrameworkTest.h"
#include "framework/ads/LocalAdService.h"

using namespace frameworktest;
using Tallowmere::Scripts::Ads::LocalAdService;
using Tallowmere::Scripts::MyAds::MyAds;

namespace {

// Records every request the coordinator raises, with the game time since its start.
class AdRequestLog {
public:
    AdRequestLog() {
        GlobalEvents<events::OnAdsInterstitialShow>::Happened.Subscribe(
            [this](events::OnAdsInterstitialShow) { Add("interstitial"); });
        GlobalEvents<events::OnAdsRewardedShow>::Happened.Subscribe(
            [this](events::OnAdsRewardedShow r) { Add("rewarded[" + r.Name + "]"); });
        GlobalEvents<events::OnAdsRewardedTimerStart>::Happened.Subscribe(
            [this](events::OnAdsRewardedTimerStart) { Add("timer"); });
        GlobalEvents<events::OnAdsInterstitialClosed>::Happened.Subscribe(
            [this](events::OnAdsInterstitialClosed) { Add("interstitial closed"); });
        GlobalEvents<events::OnAdsRewardedClosed>::Happened.Subscribe([this](events::OnAdsRewardedClosed r) {
            Add(std::string("rewarded closed ") + (r.IsReward ? "with reward" : "without reward"));
        });
    }
    // The coordinator's start: the game time of the frame in which it started.
    void SetStart(double t) { start_ = t; }
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    void Add(const std::string& what) {
        const double since = engine::Time::Now() - start_;
        char text[32];
        std::snprintf(text, sizeof(text), "%g s ", since);
        entries_.push_back(text + what);
    }
    double start_ = 0.0;
    std::vector<std::string> entries_;
};

class MyAdsTest : public FrameworkTest {
protected:
    // The log subscribes after the fixture has reset the bus.
    void SetUp() override {
        FrameworkTest::SetUp();
        log_ = std::make_unique<AdRequestLog>();
    }

    // A scene with one coordinator, started in the first frame.
    MyAds* AddCoordinator(bool autoShow) {
        MyAds* ads = scene_.CreateGameObject("Ads")->AddComponent<MyAds>();
        ads->interstitialAutoShow = autoShow;
        scene_.RunFrame(FRAME);  // Start: the first wait begins now
        start_ = engine::Time::Now();
        log_->SetStart(start_);
        return ads;
    }
    // Runs the frame loop until `t` seconds after the coordinator's start.
    void RunTo(double t) { RunUntil(scene_, start_ + t); }
    static void CloseInterstitial() { GlobalEvents<events::OnAdsInterstitialClosed>::Call({}); }
    static void CloseRewarded() { GlobalEvents<events::OnAdsRewardedClosed>::Call({true}); }

    const AdRequestLog& Requests() const { return *log_; }

    engine::Scene scene_;
    std::unique_ptr<AdRequestLog> log_;
    double start_ = 0.0;
};

using Entries = std::vector<std::string>;

}  // namespace

TEST_F(MyAdsTest, DefaultsAreTheSceneDefaults) {
    MyAds ads;
    EXPECT_EQ(ads.interstitialFirstTimer, 120.0f);
    EXPECT_EQ(ads.interstitialLoopTimer, 60.0f);
    EXPECT_FALSE(ads.interstitialAutoShow);
}

TEST_F(MyAdsTest, AutoShowRequestsAt120AndAfterACloseAt150RequestsAt210) {
    AddCoordinator(true);
    RunTo(119.75);
    EXPECT_TRUE(Requests().Entries().empty());
    RunTo(120);
    EXPECT_EQ(Requests().Entries(), (Entries{"120 s interstitial"}));
    EXPECT_TRUE(MyAds::IsShowingAds());
    EXPECT_FALSE(MyAds::InterstitialCanShow());
    RunTo(150);
    CloseInterstitial();
    EXPECT_FALSE(MyAds::IsShowingAds());
    RunTo(209.75);
    EXPECT_EQ(Requests().Entries().size(), 2u);
    RunTo(210);
    EXPECT_EQ(Requests().Entries(), (Entries{"120 s interstitial", "150 s interstitial closed", "210 s interstitial"}));
}

TEST_F(MyAdsTest, WithoutAutoShowARequestNeedsTheWaitToHaveEndedAndIsGrantedOnce) {
    AddCoordinator(false);
    RunTo(100);
    MyAds::ShowInterstitial();
    EXPECT_TRUE(Requests().Entries().empty());
    RunTo(120);
    EXPECT_TRUE(Requests().Entries().empty());  // allowed now, but nobody asked
    EXPECT_TRUE(MyAds::InterstitialCanShow());
    MyAds::ShowInterstitial();
    MyAds::ShowInterstitial();  // before the close: dropped
    EXPECT_EQ(Requests().Entries(), (Entries{"120 s interstitial"}));
}

TEST_F(MyAdsTest, RewardedAt10BlocksTheFirstInterstitialButKeepsItsPermission) {
    AddCoordinator(true);
    RunTo(10);
    MyAds::ShowRewarded();
    EXPECT_EQ(Requests().Entries(), (Entries{"10 s rewarded[]", "10 s timer"}));
    RunTo(120);
    EXPECT_TRUE(MyAds::InterstitialCanShow());  // the wait ended; its request was dropped
    EXPECT_EQ(Requests().Entries().size(), 2u);
    RunTo(130);
    CloseRewarded();
    EXPECT_TRUE(MyAds::InterstitialCanShow());  // still set after the rewarded close
    MyAds::ShowInterstitial();
    EXPECT_EQ(Requests().Entries().back(), "130 s interstitial");
    // The close started a 60 s wait: it ends at 190 s and its auto request is dropped (an ad runs).
    RunTo(189.75);
    EXPECT_FALSE(MyAds::InterstitialCanShow());
    RunTo(190);
    EXPECT_TRUE(MyAds::InterstitialCanShow());
    EXPECT_EQ(Requests().Entries().back(), "130 s interstitial");
}

TEST_F(MyAdsTest, RewardedAdNeitherNeedsNorChangesThePermission) {
    AddCoordinator(false);
    RunTo(125);
    ASSERT_TRUE(MyAds::InterstitialCanShow());
    MyAds::ShowRewarded();
    EXPECT_TRUE(MyAds::InterstitialCanShow());
    MyAds::ShowInterstitial();  // permitted, but the rewarded ad runs: dropped
    CloseRewarded();
    MyAds::ShowInterstitial();  // granted at once after the close
    EXPECT_EQ(Requests().Entries(),
              (Entries{"125 s rewarded[]", "125 s timer", "125 s rewarded closed with reward", "125 s interstitial"}));
}

TEST_F(MyAdsTest, RequestsAreDroppedWhileAnAdRunsAndForeverWithoutAnAnswer) {
    AddCoordinator(true);
    RunTo(120);
    MyAds::ShowRewarded();  // the interstitial runs: dropped
    RunTo(130);
    CloseInterstitial();
    MyAds::ShowRewarded();
    MyAds::ShowInterstitial();  // not allowed, and the rewarded runs: dropped
    MyAds::ShowRewarded();      // dropped
    // The ad service never answers this rewarded request: nothing more is ever asked.
    RunTo(1000);
    EXPECT_EQ(Requests().Entries(),
              (Entries{"120 s interstitial", "130 s interstitial closed", "130 s rewarded[]", "130 s timer"}));
    EXPECT_TRUE(MyAds::InterstitialCanShow());
}

TEST_F(MyAdsTest, ACloseWhileNoAdRunsRestartsTheLoopWait) {
    AddCoordinator(true);
    RunTo(100);
    CloseInterstitial();  // a stray duplicate: the first wait is cancelled, the loop wait starts
    RunTo(159.75);
    EXPECT_EQ(Requests().Entries(), (Entries{"100 s interstitial closed"}));
    RunTo(160);
    EXPECT_EQ(Requests().Entries().back(), "160 s interstitial");
}

TEST_F(MyAdsTest, DisabledCoordinatorDoesNotSeeCloses) {
    MyAds* ads = AddCoordinator(false);
    MyAds::ShowRewarded();
    ads->SetEnabled(false);
    EXPECT_EQ(GlobalEvents<events::OnAdsRewardedClosed>::Happened.Count(), 1u);  // the test's log only
    CloseRewarded();
    EXPECT_TRUE(MyAds::IsShowingAds());
    MyAds::ShowRewarded();  // still blocked
    EXPECT_EQ(Requests().Entries(), (Entries{"0 s rewarded[]", "0 s timer", "0 s rewarded closed with reward"}));
    ads->SetEnabled(true);
    CloseRewarded();
    EXPECT_FALSE(MyAds::IsShowingAds());
}

TEST_F(MyAdsTest, LocalAdServiceAnswersEveryRequestOnceAfterItsDelay) {
    auto* service = scene_.CreateGameObject("AdService")->AddComponent<LocalAdService>();
    EXPECT_EQ(service->closeDelay, 3.0f);
    AddCoordinator(true);
    RunTo(10);
    MyAds::ShowRewarded();
    EXPECT_TRUE(service->IsShowingRewarded());
    RunTo(12.75);
    EXPECT_TRUE(service->IsShowing());
    RunTo(13);
    EXPECT_FALSE(service->IsShowing());
    // The rewarded close at 13 s cancelled the first wait: the loop wait ends at 73 s.
    RunTo(200);
    EXPECT_EQ(Requests().Entries(), (Entries{"10 s rewarded[]", "10 s timer", "13 s rewarded closed with reward",
                                             "73 s interstitial", "76 s interstitial closed", "136 s interstitial",
                                             "139 s interstitial closed", "199 s interstitial"}));
}

TEST_F(MyAdsTest, LocalAdServiceAnswersAtOnceWhenItGoesAway) {
    engine::GameObject* serviceObject = scene_.CreateGameObject("AdService");
    auto* service = serviceObject->AddComponent<LocalAdService>();
    service->closeDelay = 5.0f;
    service->rewardGranted = false;
    AddCoordinator(false);
    RunTo(1);
    MyAds::ShowRewarded();
    RunTo(2);
    engine::Destroy(serviceObject);
    RunTo(2.25);  // removed at the end of this frame: the pending request is answered there
    EXPECT_FALSE(MyAds::IsShowingAds());
    RunTo(20);
    EXPECT_EQ(Requests().Entries(), (Entries{"1 s rewarded[]", "1 s timer", "2.25 s rewarded closed without reward"}));
}
