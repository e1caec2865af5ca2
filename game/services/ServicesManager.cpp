/*
 * Runs the game's adverts on the world's ad network: four rewarded slots, one interstitial and one
 * banner. Start picks the platform's ids, and half a second later InitAD initializes the network
 * and requests them all. A show call stores its follow-up in `click`, and a rewarded one also a
 * fallback in noAdvert_; the listeners run these later, undo the pause and arrange a replacement
 * advert. AdOpenTime measures the game time since the last advert was shown and spaces out the
 * interstitials requested through ShowInterstitialAdmobClose.
 */
#include "game/services/ServicesManager.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Toast.h"
#include "game/services/GameStats.h"
#include "game/services/UrlController.h"

#include <utility>

namespace vantrel {

engine::WorldInstance<ServicesManager> ServicesManager::instance;

namespace {

constexpr const char* kEncourageAd = "encourage_ad";
constexpr const char* kInsertAd = "insert_ad";
constexpr const char* kNoAdvertText = "No advert right now: the offer stays open";
constexpr const char* kAdvertFailedText = "The advert did not play: the offer stays open";

// Without a live UrlController the event is dropped.
void Report(const std::string& name, const FirebaseParams& params) {
    if (UrlController* url = UrlController::instance.Get()) url->UploadFirebase(name, params);
}

// Called through a copy: the action may start another advert request, which replaces `click`.
void RunAction(const AdAction& action) {
    if (!action) return;
    AdAction copy = action;
    copy();
}

}  // namespace

void ServicesManager::NoAdvert(const char* toast) {
    engine::ui::ShowToast(world(), toast, 1.5f);
    // Taken out of the member before it runs, so the fallback runs once, and a new request started
    // by it can store its own fallback without that being cleared here.
    AdAction action = std::move(noAdvert_);
    noAdvert_ = nullptr;
    RunAction(action);
}

void ServicesManager::Awake() {
    instance = engine::Ref<ServicesManager>(this);
}

void ServicesManager::Start() {
    world().time().targetFrameRate = 45;
    const bool android = engine::PlatformName() == "Android";
    // Every platform other than Android takes the iOS ids.
    appID = android ? appIDAndroid : appIDIos;
    bannerID = android ? bannerIDAndroid : bannerIDIos;
    VideoID = android ? rewardedVideoAdsID : rewardedVideoAdsIDIos;
    admobRewardedID = android ? admobRewarded : admobRewardedIos;
    // The simulated network has no mediation partners, so there is no consent to pass on.
    Invoke("InitAD", 0.5f, [this] { InitAD(); });
}

void ServicesManager::Update() {
    // Scaled time, so a pause does not count towards the pacing of interstitials.
    AdOpenTime += time().deltaTime;
}

void ServicesManager::OnDestroy() {
    // Leaves the handle alone if another object has registered since.
    if (instance.Get() == this) instance.Reset();
    // The lookup may yield null, in which case there are no adverts to destroy.
    if (auto* sys = world().GetSystem<engine::AdSystem>()) {
        for (engine::AdId* id : {&bannerView, &interstitial, &RewardedAdOne, &RewardedAdTwo,
                                 &RewardedAdThree, &RewardedAdFour}) {
            // An id of 0 means "no advert" throughout this class.
            if (*id != 0) sys->network().Destroy(*id);
            *id = 0;
        }
    }
    // Its close event will never come now, so the game must not stay paused.
    if (pausedByAdvert_) world().time().timeScale = 1.0f;
}

engine::AdNetwork& ServicesManager::Ads() {
    return engine::AdSystem::Of(world());
}

const std::vector<std::string>& ServicesManager::InterstitialList() const {
    return engine::PlatformName() == "Android" ? interstitialID : interstitialIDIos;
}

void ServicesManager::InitAD() {
    Ads().Initialize(appID);
    RequestInterstialAdmob();
    LoadRewardedAd1();
    LoadRewardedAd2();
    LoadRewardedAd3();
    LoadRewardedAd4();
    RequestBannerAdmob();
}

// ---- rewarded

engine::AdId& ServicesManager::RewardedSlot(int id) {
    // Any id other than 1 to 3 means the fourth slot.
    switch (id) {
        case 1:
            return RewardedAdOne;
        case 2:
            return RewardedAdTwo;
        case 3:
            return RewardedAdThree;
        default:
            return RewardedAdFour;
    }
}

float ServicesManager::RewardedReloadSec(int id) {
    // These waits apply after a failed load only; a closed advert or a failed show refills its
    // slot at once.
    switch (id) {
        case 1:
            return 6.0f;
        case 2:
            return 14.0f;
        case 3:
            return 10.0f;
        default:
            return 6.0f;
    }
}

void ServicesManager::ShowRewardedAd(const std::string& _newPage, AdAction action,
                                     AdAction action2) {
    // The list is an order of preference: the first loaded slot is shown.
    ShowRewardedFrom(_newPage, std::move(action), std::move(action2), {1, 2, 3, 4});
}

void ServicesManager::ShowAdmobRewarded(const std::string& _newPage, AdAction action,
                                        AdAction action2) {
    // Limited to the two slots that load admobRewardedID.
    ShowRewardedFrom(_newPage, std::move(action), std::move(action2), {3, 4});
}

void ServicesManager::ShowRewardedFrom(const std::string& page, AdAction action, AdAction action2,
                                       const std::vector<int>& slots) {
    // Stored before Show, because the listeners read the members when the advert reports back. A
    // later request replaces both actions.
    click = std::move(action);
    noAdvert_ = std::move(action2);
    newPage = page;
    engine::AdNetwork& ads = Ads();
    engine::AdId chosen = 0;
    for (int slot : slots) {
        const engine::AdId id = RewardedSlot(slot);
        // If slot 1 is still loading and slot 2 is ready, slot 2 is shown.
        if (id != 0 && ads.IsLoaded(id)) {
            chosen = id;
            break;
        }
    }
    if (chosen != 0) {
        // Rewarded adverts restart the pacing too, so AdmobClose does not follow one straight away
        // with an interstitial.
        AdOpenTime = 0.0f;
        ads.Show(chosen);
    } else {
        NoAdvert(kNoAdvertText);
    }
    // Sent in both cases; ad_show tells whether an advert was available.
    SendShowEvent(kEncourageAd, &page, chosen != 0);
}

void ServicesManager::CreateAndLoadRewardedAd(int id, const std::string& adUnitId) {
    // Brought into range first so that the slot, the log lines and the timer name agree: an id of
    // 7 becomes 4 in all of them.
    const int slot = id >= 1 && id <= 3 ? id : 4;
    engine::AdNetwork& ads = Ads();
    engine::AdId& stored = RewardedSlot(slot);
    // A slot owns one advert at a time, so the old one goes before its id is overwritten.
    if (stored != 0) ads.Destroy(stored);
    const engine::Ref<ServicesManager> self(this);
    engine::AdListener listener;
    listener.loaded = [slot] {
        engine::log::Dev().info("RewardedVideoAdAdmob To Load Success----id={}", slot);
    };
    listener.failedToLoad = [self, slot, adUnitId](const std::string& message) {
        engine::log::Dev().info("RewardedVideoAdAdmob Failed To Load ----id={} args:{}", slot,
                                message);
        // The slot number is part of the timer name, which gives each slot a retry of its own.
        if (ServicesManager* s = self.Get())
            s->Invoke("ReloadRewarded" + std::to_string(slot), RewardedReloadSec(slot),
                      [s, slot, adUnitId] { s->CreateAndLoadRewardedAd(slot, adUnitId); });
    };
    // The flag records that the pause came from an advert, so OnDestroy ends no other pause.
    listener.opening = [self] {
        if (ServicesManager* s = self.Get()) {
            s->world().time().timeScale = 0.0f;
            s->pausedByAdvert_ = true;
        }
    };
    listener.failedToShow = [self, slot, adUnitId](const std::string& message) {
        ServicesManager* s = self.Get();
        if (!s) return;
        // Time is restored before the fallback runs, so that action starts in a running game.
        s->world().time().timeScale = 1.0f;
        s->pausedByAdvert_ = false;
        engine::log::Dev().info("RewardedVideoAdAdmob Failed To Show ----id={} args:{}", slot,
                                message);
        s->NoAdvert(kAdvertFailedText);
        s->CreateAndLoadRewardedAd(slot, adUnitId);
    };
    listener.earnedReward = [self](const engine::AdReward& reward) {
        engine::log::Dev().info("OnUserEarnedReward =   type={} Amount={}", reward.type,
                                reward.amount);
        // Stands outside the null check, so the advert counts even if this component is gone. Only
        // an earned reward counts, not merely opening the advert.
        GameStats::Count(Stat::AdvertsWatched);
        if (ServicesManager* s = self.Get()) {
            // The reward settles the request, so its fallback must not run afterwards.
            s->noAdvert_ = nullptr;
            RunAction(s->click);
        }
    };
    // Closing only resumes time and refills the slot; the reward action belongs to earnedReward.
    listener.closed = [self, slot, adUnitId] {
        ServicesManager* s = self.Get();
        if (!s) return;
        s->world().time().timeScale = 1.0f;
        s->pausedByAdvert_ = false;
        s->CreateAndLoadRewardedAd(slot, adUnitId);
    };
    // The id is in its slot before loading starts, so ShowRewardedFrom can already query it.
    stored = ads.Create(engine::AdFormat::Rewarded, adUnitId, std::move(listener));
    ads.Load(stored);
}

void ServicesManager::LoadRewardedAd1() {
    // A list that is too short gives an empty unit id instead of an out-of-range read.
    CreateAndLoadRewardedAd(1, VideoID.size() > 0 ? VideoID[0] : std::string());
}

void ServicesManager::LoadRewardedAd2() {
    CreateAndLoadRewardedAd(2, VideoID.size() > 1 ? VideoID[1] : std::string());
}

void ServicesManager::LoadRewardedAd3() {
    CreateAndLoadRewardedAd(3, admobRewardedID);
}

void ServicesManager::LoadRewardedAd4() {
    CreateAndLoadRewardedAd(4, admobRewardedID);
}

// ---- interstitial

void ServicesManager::ShowInterstitialAdmob2(const std::string& _newPage, AdAction action) {
    // The action waits here until the advert has closed and the WaitClose timer fires.
    click = std::move(action);
    newPage = _newPage;
    const bool shown = ShowLoadedInterstitial();
    if (!shown) engine::ui::ShowToast(world(), "Loding...", 1.5f);
    SendShowEvent(kInsertAd, &_newPage, shown);
}

void ServicesManager::ShowInterstitialAdmobClose() {
    // The pacing is checked when the timer fires, not at this call.
    Invoke("AdmobClose", 0.2f, [this] { AdmobClose(); });
}

void ServicesManager::AdmobClose() {
    // Too soon after the last advert, nothing is shown, no event is sent and the stored action
    // stays as it was.
    if (AdOpenTime < kClosePacingSec) return;
    // Drops the action of an earlier request, which would otherwise run again when this advert
    // closes.
    click = nullptr;
    SendShowEvent(kInsertAd, nullptr, ShowLoadedInterstitial());
}

void ServicesManager::ShowInterstitialAdmob() {
    click = nullptr;
    SendShowEvent(kInsertAd, nullptr, ShowLoadedInterstitial());
}

bool ServicesManager::ShowLoadedInterstitial() {
    engine::AdNetwork& ads = Ads();
    // Returns before AdOpenTime is reset, so a failed attempt does not delay the next one.
    if (interstitial == 0 || !ads.IsLoaded(interstitial)) return false;
    AdOpenTime = 0.0f;
    engine::log::Dev().info("Interstitial was loaded succesfully! interstialId={}", interstialId);
    ads.Show(interstitial);
    // Interstitials count when shown, since they have no reward event to wait for.
    GameStats::Count(Stat::AdvertsWatched);
    return true;
}

void ServicesManager::RequestInterstialAdmob() {
    engine::log::Dev().info("RequestInterstialAdmob...");
    // Each round starts again at the first unit of the list.
    interstialId = 0;
    CreateInterstitial();
    // Sent once a round, not for each unit tried. now_page holds an empty value until a show call
    // has named a page.
    Report("ad_event_request", {{"ad_type", std::string(kInsertAd)},
                                {"now_page", newPage ? FirebaseValue(*newPage) : FirebaseValue()},
                                {"ad_request_ef", 1}});
}

void ServicesManager::CreateInterstitial() {
    engine::AdNetwork& ads = Ads();
    if (interstitial != 0) ads.Destroy(interstitial);
    interstitial = 0;
    const std::vector<std::string>& units = InterstitialList();
    // An index outside the list, or an empty list, leaves `interstitial` at 0, and
    // ShowLoadedInterstitial then returns false.
    if (interstialId < 0 || interstialId >= static_cast<int>(units.size())) return;
    const engine::Ref<ServicesManager> self(this);
    engine::AdListener listener;
    listener.loaded = [self] {
        ServicesManager* s = self.Get();
        if (!s) return;
        engine::log::Dev().info("InterstialAdmob To Load Success----id={}", s->interstialId);
        Report("ad_event_filled", {{"ad_type", std::string(kInsertAd)},
                                   {"ad_filled", 1},
                                   {"ad_request", s->interstialId}});
    };
    listener.failedToLoad = [self](const std::string& message) {
        ServicesManager* s = self.Get();
        if (!s) return;
        engine::log::Dev().info("Interstitial Failed To Load ----id={} args:{}", s->interstialId,
                                message);
        // With three units, failures at 0 and 1 try the next at once. A failure at 2 makes the
        // index 3 and ends the round: the advert is destroyed, a new round follows in 10 seconds,
        // and the event reports ad_filled 0 with ad_request 3.
        s->interstialId += 1;
        if (s->interstialId < static_cast<int>(s->InterstitialList().size())) {
            s->CreateInterstitial();
            return;
        }
        engine::log::Dev().info("Interstitial return");
        s->Ads().Destroy(s->interstitial);
        s->interstitial = 0;
        s->Invoke("RequestInterstialAdmob", 10.0f, [s] { s->RequestInterstialAdmob(); });
        Report("ad_event_filled", {{"ad_type", std::string(kInsertAd)},
                                   {"ad_filled", 0},
                                   {"ad_request", s->interstialId}});
    };
    listener.closed = [self] {
        ServicesManager* s = self.Get();
        if (!s) return;
        s->world().time().timeScale = 1.0f;
        s->pausedByAdvert_ = false;
        engine::log::Dev().info("WaitClose");
        s->Invoke("WaitClose", 0.2f, [s] {
            // The action comes before the next request, so a page named by a show call inside it
            // is the one the request event reports.
            RunAction(s->click);
            s->RequestInterstialAdmob();
        });
    };
    interstitial =
        ads.Create(engine::AdFormat::Interstitial, units[interstialId], std::move(listener));
    ads.Load(interstitial);
}

// ---- banner

void ServicesManager::RequestBannerAdmob() {
    engine::AdNetwork& ads = Ads();
    if (bannerView != 0) ads.Destroy(bannerView);
    const engine::Ref<ServicesManager> self(this);
    engine::AdListener listener;
    listener.loaded = [self] {
        // Loading does not display the banner; that follows a second later.
        if (ServicesManager* s = self.Get())
            s->Invoke("ShowBannerAdmob", 1.0f, [s] { s->ShowBannerAdmob(); });
    };
    listener.failedToLoad = [self](const std::string& message) {
        engine::log::Dev().info("Banner Failed To Load ---- args:{}", message);
        ServicesManager* s = self.Get();
        if (!s) return;
        // Destroyed before the wait, so no dead banner id is held until the retry.
        s->DestroyBannerAdmob();
        s->Invoke("RequestBannerAdmob", 5.0f, [s] { s->RequestBannerAdmob(); });
    };
    listener.closed = [self] {
        ServicesManager* s = self.Get();
        if (!s) return;
        s->DestroyBannerAdmob();
        s->Invoke("RequestBannerAdmob", 3.0f, [s] { s->RequestBannerAdmob(); });
    };
    bannerView = ads.Create(engine::AdFormat::Banner, bannerID, std::move(listener));
    ads.Load(bannerView);
}

void ServicesManager::ShowBannerAdmob() {
    // The banner may have been destroyed between loading and this delayed call.
    if (bannerView != 0) Ads().Show(bannerView);
}

void ServicesManager::DestroyBannerAdmob() {
    if (bannerView != 0) Ads().Destroy(bannerView);
    // Reset so that a pending show or a second destroy finds nothing to act on.
    bannerView = 0;
}

void ServicesManager::SendShowEvent(const char* adType, const std::string* page, bool shown) {
    FirebaseParams params{{"ad_type", std::string(adType)}};
    // Without a page the parameter is left out altogether, unlike in the request event.
    if (page) params.emplace_back("now_page", *page);
    params.emplace_back("ad_show", shown ? 1 : 0);
    Report("ad_event_show", params);
}

}  // namespace vantrel
