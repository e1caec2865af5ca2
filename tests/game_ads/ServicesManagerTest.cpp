/*
 * Drives ServicesManager frame by frame against fake and simulated advert networks and checks what
 * it loads, shows, reports and pays, and when it tries again. AdsFixture builds a world with web,
 * analytics and advert systems; Begin hands the network and the recording client to that world,
 * and raw pointers stay behind for the tests. A test then fills a slot, makes a show call, plays
 * the network's part with Close, Reward or FailShow, and steps the world where the outcome needs a
 * frame or a delay. Failures that must exist before the first load need a world of their own,
 * since SetUp already runs the start.
 */
#include "engine/ads/FakeAdNetwork.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/ServiceSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebClient.h"
#include "engine/net/WebSystem.h"
#include "engine/ui/Toast.h"
#include "game/services/AdmobTest.h"
#include "game/services/ServicesManager.h"
#include "game/services/UrlController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// One step is 1/45 s, the same rate the service sets as its target, so a delay of 0.2 s is 9 steps
// and one of 10 s is 450.
constexpr float kFrame = 1.0f / 45.0f;
using engine::AdId;
using engine::AnalyticsParams;
using Answer = engine::FakeAdNetwork::Answer;

// The service on a test network, with the analytics client recording what it sends. The
// desktop build is not Android, so the service takes the iOS lists set here.
class AdsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto fake = std::make_unique<engine::FakeAdNetwork>();
        // Taken before the move below, which leaves fake empty.
        ads = fake.get();
        Begin(std::move(fake));
    }

    // Call it once per test, from SetUp, before anything else: it fills analytics and service,
    // while the caller keeps its own pointer to the network. The systems go in before Build, so
    // they are there when the objects are created.
    void Begin(std::unique_ptr<engine::AdNetwork> network) {
        world.AddSystem<engine::ServiceConfig>(engine::ServiceSettings{});
        world.AddSystem<engine::WebSystem>(std::make_unique<engine::FakeWebClient>());
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        analytics = recording.get();
        world.AddSystem<engine::AnalyticsSystem>(std::move(recording));
        world.AddSystem<engine::AdSystem>(world, std::move(network));
        world.Build([&] {
            UrlController* url = world.CreateObject("Url")->AddComponent<UrlController>();
            url->FirebaseInitOver = true;
            service = world.CreateObject("Ads")->AddComponent<ServicesManager>();
            // The ids are set inside Build, before the first step, so they are in place when
            // InitAD runs within the 0.6 s below.
            service->interstitialIDIos = {"i0", "i1", "i2"};
            service->rewardedVideoAdsIDIos = {"r1", "r2"};
            service->admobRewardedIos = "r3";
            service->bannerIDIos = "b";
        });
        Run(0.6f);  // start, then InitAD after 0.5 s
    }

    void Run(float seconds) {
        // t is a sum of rounded floats; the 1e-4 keeps a sum that falls just short of the end from
        // adding a frame. Run(kFrame) is one step and Run(0.2f) is nine. A time between two frames
        // rounds up: Run(0.1f) makes five steps, about 0.11 s.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
    }
    // A slot gets a new id when it reloads after a show, so ask again instead of keeping an id
    // across a close.
    AdId Slot(int n) { return service->RewardedSlot(n); }
    // Answers the load with success and runs one frame, so the service can take the answer in
    // before the test makes its show call.
    void Fill(AdId id) {
        ads->Finish(id, true);
        Run(kFrame);
    }
    // Keeps the order of sending. The params are an ordered list of pairs, so comparing them also
    // fixes the order of the keys.
    std::vector<AnalyticsParams> Sent(const std::string& name) const {
        std::vector<AnalyticsParams> out;
        for (const auto& e : analytics->Events())
            if (e.name == name) out.push_back(e.params);
        return out;
    }
    // Counts by unit name, not by slot: slots 3 and 4 both load r3 and add to the same count.
    size_t LoadsOf(const std::string& unit) const {
        return static_cast<size_t>(std::count_if(ads->Loads().begin(), ads->Loads().end(),
                                                 [&](const auto& l) { return l.unit == unit; }));
    }

    engine::World world;
    // These pointers lead to objects that world owns. In SimulatedAds this one stays null, so Fill
    // and LoadsOf cannot be used there.
    engine::FakeAdNetwork* ads = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
    ServicesManager* service = nullptr;
};

TEST_F(AdsFixture, StartLoadsEveryAdvertAndIsClearedOnDestroy) {
    EXPECT_EQ(world.time().targetFrameRate, 45);
    EXPECT_EQ(ads->appId(), "vantrel-ios-app");
    std::vector<std::string> units;
    for (const auto& l : ads->Loads()) units.push_back(l.unit);
    // Only i0 is requested for the interstitial, because i1 and i2 are fallbacks for a failed
    // load. The four rewarded slots do not wait for each other, and r3 appears twice because slots
    // 3 and 4 share it.
    EXPECT_EQ(units, (std::vector<std::string>{"i0", "r1", "r2", "r3", "r3", "b"}));
    // Only the interstitial load is reported as a request, and its page is empty because no show
    // call has named one yet.
    EXPECT_EQ(Sent("ad_event_request"),
              (std::vector<AnalyticsParams>{
                  {{"ad_type", "insert_ad"}, {"now_page", ""}, {"ad_request_ef", "1"}}}));
    EXPECT_EQ(ServicesManager::instance.Get(), service);
    world.Destroy(&service->gameObject());
    Run(kFrame);
    // The static instance must not outlive the component, and the network must not keep an advert
    // whose owner is gone.
    EXPECT_EQ(ServicesManager::instance.Get(), nullptr);
    EXPECT_TRUE(ads->Live("r1").empty());
}

struct SlotCase {
    std::vector<int> loaded;
    bool admob;  // ShowAdmobRewarded, else ShowRewardedAd
    int shown;   // 0: none
};

class SlotChoice : public AdsFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotChoice, RewardedCallsTakeTheFirstLoadedSlotOfTheirOwn) {
    const SlotCase& c = GetParam();
    for (int slot : c.loaded) Fill(Slot(slot));
    // 0 means no advert. The id is read before the show call, while the slot still holds the
    // advert that was filled.
    const AdId want = c.shown ? Slot(c.shown) : 0;
    if (c.admob)
        service->ShowAdmobRewarded("FreeUpGrade", nullptr, nullptr);
    else
        service->ShowRewardedAd("StoreFree", nullptr, nullptr);
    EXPECT_EQ(ads->Shown().empty() ? 0 : ads->Shown().back(), want);
    // A show call is reported whether or not an advert was there; ad_show alone tells the two
    // apart.
    const AnalyticsParams expected{{"ad_type", "encourage_ad"},
                                   {"now_page", c.admob ? "FreeUpGrade" : "StoreFree"},
                                   {"ad_show", c.shown ? "1" : "0"}};
    EXPECT_EQ(Sent("ad_event_show"), std::vector<AnalyticsParams>{expected});
}

// ShowRewardedAd goes on to slot 3 when 1 and 2 are empty, as {3, 4} shows. ShowAdmobRewarded
// looks at 3 and 4 only, so with {1, 2} loaded it shows nothing.
INSTANTIATE_TEST_SUITE_P(Slots, SlotChoice,
                         ::testing::Values(SlotCase{{1, 3}, false, 1}, SlotCase{{1, 3}, true, 3},
                                           SlotCase{{2, 4}, false, 2}, SlotCase{{2, 4}, true, 4},
                                           SlotCase{{3, 4}, false, 3}, SlotCase{{1, 2}, true, 0},
                                           SlotCase{{}, false, 0}));

TEST_F(AdsFixture, NothingLoadedSaysSoAndPaysNothing) {
    bool rewarded = false, fallback = false;
    service->ShowRewardedAd(
        "CheckIn", [&] { rewarded = true; }, [&] { fallback = true; });
    Run(kFrame);
    EXPECT_EQ(engine::ui::CurrentToast(world), "No advert right now: the offer stays open");
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(fallback);
    EXPECT_EQ(Sent("ad_event_show"),
              (std::vector<AnalyticsParams>{
                  {{"ad_type", "encourage_ad"}, {"now_page", "CheckIn"}, {"ad_show", "0"}}}));
    // The toast clears itself: it is up after the first frame and must be gone 1.6 s later.
    Run(1.6f);
    EXPECT_EQ(engine::ui::CurrentToast(world), "");
}

TEST_F(AdsFixture, AnAdvertThatFailsToShowSaysSoAndLeavesTheOfferToItsCaller) {
    Fill(Slot(1));
    bool rewarded = false;
    int fallbacks = 0;
    service->ShowRewardedAd(
        "StoreFree", [&] { rewarded = true; }, [&] { ++fallbacks; });
    // The slot was loaded, so the show call itself went through and the failure arrives
    // afterwards. The fallback has to run at that point, once, and the game must not stay paused.
    ads->FailShow(Slot(1), "gone");
    Run(kFrame);
    EXPECT_EQ(engine::ui::CurrentToast(world), "The advert did not play: the offer stays open");
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(fallbacks, 1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(AdsFixture, PanelClosesArePacedTo120SecondsAfterAnyShownAdvert) {
    Fill(service->interstitial);
    Fill(Slot(1));
    // Without the reset by the rewarded show, these 60 s and the 100 s below would add up to 160
    // and the first panel close would already be due. With it, the three calls come at about 100,
    // 110 and 121 s, and only the last is past 120.
    Run(60.0f);
    service->ShowRewardedAd("StoreFree", nullptr, nullptr);  // resets the pacing
    ads->Close(Slot(1));
    Run(100.0f);
    // The rewarded show has already sent one event, so later checks compare with this count
    // instead of zero.
    const size_t shows = Sent("ad_event_show").size();
    service->ShowInterstitialAdmobClose();
    Run(10.0f);
    service->ShowInterstitialAdmobClose();
    Run(1.0f);
    EXPECT_EQ(Sent("ad_event_show").size(), shows) << "within 120 s: no advert, no event";
    EXPECT_EQ(ads->Shown().size(), 1u);
    Run(10.0f);
    service->ShowInterstitialAdmobClose();
    Run(0.3f);
    ASSERT_EQ(ads->Shown().size(), 2u);
    EXPECT_EQ(ads->Shown().back(), service->interstitial);
    EXPECT_EQ(Sent("ad_event_show").back(),
              (AnalyticsParams{{"ad_type", "insert_ad"}, {"ad_show", "1"}}));
    // The interstitial restarts the clock too, so the next panel close waits its full 120 s.
    EXPECT_LT(service->AdOpenTime, 1.0f);
}

TEST_F(AdsFixture, DueButUnloadedPanelInterstitialReportsAndTriesAgainNextTime) {
    Run(121.0f);
    service->ShowInterstitialAdmobClose();
    Run(0.3f);
    EXPECT_TRUE(ads->Shown().empty());
    EXPECT_EQ(Sent("ad_event_show"),
              (std::vector<AnalyticsParams>{{{"ad_type", "insert_ad"}, {"ad_show", "0"}}}));
    // A due show that finds nothing loaded leaves the clock alone. The next panel close is
    // therefore still due and shows at once when an advert has arrived, instead of waiting another
    // 120 s.
    EXPECT_GE(service->AdOpenTime, 120.0f);
    Fill(service->interstitial);
    service->ShowInterstitialAdmobClose();
    Run(0.3f);
    EXPECT_EQ(ads->Shown().size(), 1u);
}

TEST_F(AdsFixture, InterstitialActionRunsAfterTheCloseAndPanelCloseCallsNothing) {
    Fill(service->interstitial);
    int calls = 0;
    service->ShowInterstitialAdmob2("AdsBuyWeaponJB", [&] { ++calls; });
    EXPECT_EQ(Sent("ad_event_show").back(),
              (AnalyticsParams{
                  {"ad_type", "insert_ad"}, {"now_page", "AdsBuyWeaponJB"}, {"ad_show", "1"}}));
    // Kept because service->interstitial is replaced by a new id after the close.
    const AdId shown = service->interstitial;
    ads->Close(shown);
    // Five frames, about 0.11 s, are short of the 0.2 s delay; the nine frames after them bring
    // the total to about 0.31 s and past it.
    Run(0.1f);
    EXPECT_EQ(calls, 0) << "0.2 s after the close";
    Run(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(service->interstitial, shown) << "a new one is requested";
    // The replacement request carries the page of the show that used up the previous advert.
    EXPECT_EQ(Sent("ad_event_request").back()[1],
              (std::pair<std::string, std::string>{"now_page", "AdsBuyWeaponJB"}));
    // The second half shows an interstitial by a panel close, which has no action of its own. The
    // count must stay at 1, or the action from the earlier call would have run again.
    Fill(service->interstitial);
    Run(121.0f);
    service->ShowInterstitialAdmobClose();
    Run(0.3f);
    ads->Close(service->interstitial);
    Run(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST(AdsInterstitialUnits, ThreeFailingUnitsThenARestartTenSecondsLater) {
    engine::log::Capture capture;
    engine::World world;
    auto fake = std::make_unique<engine::FakeAdNetwork>();
    engine::FakeAdNetwork* ads = fake.get();
    // Set before the service starts, so that even its first load fails.
    for (const char* unit : {"i0", "i1", "i2"}) ads->SetAnswer(unit, Answer::Fail);
    world.AddSystem<engine::ServiceConfig>(engine::ServiceSettings{});
    world.AddSystem<engine::WebSystem>(std::make_unique<engine::FakeWebClient>());
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    engine::RecordingAnalytics* analytics = recording.get();
    world.AddSystem<engine::AnalyticsSystem>(std::move(recording));
    world.AddSystem<engine::AdSystem>(world, std::move(fake));
    world.Build([&] {
        world.CreateObject("Url")->AddComponent<UrlController>()->FirebaseInitOver = true;
        auto* s = world.CreateObject("Ads")->AddComponent<ServicesManager>();
        s->interstitialIDIos = {"i0", "i1", "i2"};
    });
    // 540 steps are 12 s: the first round starts after about 0.5 s, the next about 10 s after the
    // third failure, which leaves time for the second round to finish.
    for (int i = 0; i < 45 * 12; ++i) world.Step(kFrame);

    std::vector<std::pair<std::string, double>> loads;
    // The service also loads other formats; only the interstitial units matter here.
    for (const auto& l : ads->Loads())
        if (l.unit[0] == 'i') loads.emplace_back(l.unit, l.unscaledSec);
    ASSERT_GE(loads.size(), 4u);
    EXPECT_EQ(loads[0].first, "i0");
    EXPECT_EQ(loads[1].first, "i1");
    EXPECT_EQ(loads[2].first, "i2");
    EXPECT_EQ(loads[3].first, "i0");
    EXPECT_LE(loads[2].second - loads[0].second, 3 * kFrame) << "fallback without delay";
    EXPECT_NEAR(loads[3].second - loads[2].second, 10.0, 2 * kFrame);
    EXPECT_TRUE(capture.HasDev("Interstitial Failed To Load ----id=2 args:No fill"));
    EXPECT_TRUE(capture.HasDev("Interstitial return"));
    std::vector<AnalyticsParams> filled;
    for (const auto& e : analytics->Events())
        if (e.name == "ad_event_filled") filled.push_back(e.params);
    // A round ends with i2, so the loads of i2 count the rounds. Each round tried three units,
    // hence ad_request is 3.
    const auto rounds =
        std::count_if(loads.begin(), loads.end(), [](const auto& l) { return l.first == "i2"; });
    EXPECT_EQ(filled.size(), static_cast<size_t>(rounds)) << "one report per round, not per unit";
    for (const auto& params : filled)
        EXPECT_EQ(params, (AnalyticsParams{
                              {"ad_type", "insert_ad"}, {"ad_filled", "0"}, {"ad_request", "3"}}));
}

TEST_F(AdsFixture, FailedRewardedLoadRetriesAfterItsSlotsDelay) {
    struct Case {
        int slot;
        const char* unit;
        double delaySec;
    } cases[] = {{1, "r1", 6.0}, {2, "r2", 14.0}, {3, "r3", 10.0}, {4, "r3", 6.0}};
    for (const Case& c : cases) {
        engine::log::Capture capture;
        // Counted before the failure, so the retry is the first load that raises it.
        const size_t before = LoadsOf(c.unit);
        ads->Finish(Slot(c.slot), false, "network down");
        Run(kFrame);
        const double failedAt = world.time().unscaledTime;
        // The 20 s limit lies beyond the longest delay, 14 s. A retry that never comes ends the
        // loop and fails the check below instead of hanging the test.
        while (LoadsOf(c.unit) == before && world.time().unscaledTime < failedAt + 20.0)
            world.Step(kFrame);
        EXPECT_NEAR(world.time().unscaledTime - failedAt, c.delaySec, 2 * kFrame)
            << "slot " << c.slot;
        // The unit count cannot tell slot 3 from slot 4, so the id shows which one reloaded.
        EXPECT_EQ(ads->Loads().back().id, Slot(c.slot)) << "slot " << c.slot;
        EXPECT_TRUE(capture.HasDev("RewardedVideoAdAdmob Failed To Load ----id=" +
                                   std::to_string(c.slot) + " args:network down"));
    }
}

TEST_F(AdsFixture, GameStandsStillWhileARewardedAdvertIsOpenAndTheRewardComesFirst) {
    Fill(Slot(2));
    std::vector<std::string> order;
    service->ShowRewardedAd(
        "LuckyRotate",
        [&] { order.push_back(world.time().timeScale == 0.0f ? "reward paused" : "reward"); },
        nullptr);
    Run(kFrame);  // the advert opens during this frame
    const double gameTime = world.time().time;
    const float openTime = service->AdOpenTime;
    Run(30.0f);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_EQ(world.time().time, gameTime);
    // The pacing clock stands still with the game, so time spent watching does not bring the next
    // interstitial closer.
    EXPECT_EQ(service->AdOpenTime, openTime);
    EXPECT_TRUE(order.empty()) << "nothing is paid before the reward event";
    const AdId shown = Slot(2);
    // Reward and close arrive in the same frame, the tightest case for their order.
    ads->Reward(shown, {"coins", 2.0});
    ads->Close(shown);
    Run(kFrame);
    EXPECT_EQ(order, std::vector<std::string>{"reward paused"});
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_NE(Slot(2), shown);
    EXPECT_TRUE(ads->Get(Slot(2))->loading) << "the slot reloads at once";
    Run(1.0f);
    EXPECT_GT(world.time().time, gameTime);
}

TEST_F(AdsFixture, DebugHooksShowAnInterstitialAndARewardedLabelledTest) {
    AdmobTest* hooks = world.CreateObject("Test")->AddComponent<AdmobTest>();
    Fill(service->interstitial);
    hooks->ShowIn();
    hooks->ShowVideo();
    // Only the interstitial was filled, so the video hook shows nothing but still reports its try
    // with the page Test.
    EXPECT_EQ(ads->Shown().size(), 1u);
    EXPECT_EQ(Sent("ad_event_show"),
              (std::vector<AnalyticsParams>{
                  {{"ad_type", "insert_ad"}, {"ad_show", "1"}},
                  {{"ad_type", "encourage_ad"}, {"now_page", "Test"}, {"ad_show", "0"}}}));
}

// The whole way on the simulated network, as a player sees it on the desktop: watched to the
// end pays, closed early with the close button pays nothing.
class SimulatedAds : public AdsFixture {
  protected:
    void SetUp() override {
        engine::AdNetworkSettings s;
        s.defaults = {1.0f, 0.2f};
        auto network = std::make_unique<engine::SimulatedAdNetwork>(s, 1);
        net = network.get();
        Begin(std::move(network));
        // Extra time for the simulated loads to finish before a test asks for an advert.
        Run(0.5f);
    }
    engine::SimulatedAdNetwork* net = nullptr;
};

TEST_F(SimulatedAds, WatchedToTheEndPaysClosedEarlyPaysNothing) {
    // The second round also needs the slot to have reloaded after the first advert ended.
    for (const bool closeEarly : {false, true}) {
        int paid = 0;
        service->ShowAdmobRewarded(
            "AdsBuyWeaponJB", [&] { ++paid; }, nullptr);
        Run(1.0f);
        const glm::ivec2 screen = world.screenSize();
        const engine::AdOverlay overlay = net->Overlay(screen);
        ASSERT_TRUE(overlay.fullScreen);
        EXPECT_EQ(overlay.format, engine::AdFormat::Rewarded);
        EXPECT_EQ(world.time().timeScale, 0.0f);
        if (closeEarly) {
            // One unit inside the corner of the button, so the click does not depend on how its
            // edges are treated.
            const engine::AdRect b = overlay.closeButton;
            EXPECT_TRUE(net->ClickAt({b.x + 1.0f, b.y + 1.0f}, screen));
        }
        // Long enough for an advert left alone to play out, close and pay.
        Run(6.0f);
        EXPECT_EQ(paid, closeEarly ? 0 : 1) << (closeEarly ? "closed early" : "watched");
        EXPECT_EQ(world.time().timeScale, 1.0f);
        EXPECT_TRUE(net->Overlay(screen).banner) << "banner at the top";
    }
}

}  // namespace
}  // namespace vantrel
