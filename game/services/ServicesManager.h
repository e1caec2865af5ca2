#pragma once
// The advert service: the one component that talks to the ad network. It keeps a banner at the
// top, one interstitial loaded from a list of units with fallback, and four rewarded slots,
// each reloaded on its own schedule. A caller's reward runs only when the network reports the
// reward, while the game still stands still (time scale 0 while a rewarded advert is open).
#include "engine/ads/AdNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

using AdAction = std::function<void()>;

// What a copy of ServicesManager carries: the platform settings (the scene layout may replace
// them).
struct ServicesManagerSettings {
    std::string appIDAndroid = "vantrel-android-app";
    std::string bannerIDAndroid = "vantrel-android-banner";
    std::vector<std::string> interstitialID = {"vantrel-android-interstitial-1",
                                               "vantrel-android-interstitial-2",
                                               "vantrel-android-interstitial-3"};
    std::vector<std::string> rewardedVideoAdsID = {"vantrel-android-rewarded-1",
                                                   "vantrel-android-rewarded-2"};
    std::string admobRewarded = "vantrel-android-rewarded-3";
    std::string appIDIos = "vantrel-ios-app";
    std::string bannerIDIos = "vantrel-ios-banner";
    std::vector<std::string> interstitialIDIos = {
        "vantrel-ios-interstitial-1", "vantrel-ios-interstitial-2", "vantrel-ios-interstitial-3"};
    std::vector<std::string> rewardedVideoAdsIDIos = {"vantrel-ios-rewarded-1",
                                                      "vantrel-ios-rewarded-2"};
    std::string admobRewardedIos = "vantrel-ios-rewarded-3";
    std::string advertisingID = "111";
};

// What ServicesManager gathers while it runs; a copy starts from these values.
struct ServicesManagerState {
    // Chosen at start from the platform.
    std::string appID;
    std::string bannerID;
    std::vector<std::string> VideoID;
    std::string admobRewardedID;

    float AdOpenTime = 0.0f;  // scaled seconds since an advert was last shown
    int interstialId = 0;
    AdAction click;
    std::optional<std::string> newPage;

    engine::AdId bannerView = 0;
    engine::AdId interstitial = 0;
    engine::AdId RewardedAdOne = 0;
    engine::AdId RewardedAdTwo = 0;
    engine::AdId RewardedAdThree = 0;
    engine::AdId RewardedAdFour = 0;
};

// ServicesManager's own run-time bookkeeping; a copy starts from these values.
struct ServicesManagerOwnState {
    bool pausedByAdvert_ = false;
    AdAction noAdvert_;  // the last rewarded request's action for when no advert comes
};

class ServicesManager : public engine::Component,
                        public ServicesManagerSettings,
                        public engine::FreshOnCopy<ServicesManagerState>,
                        private engine::FreshOnCopy<ServicesManagerOwnState> {
  public:
    // The live service; callers test it before every advert call.
    static engine::WorldInstance<ServicesManager> instance;

    static constexpr float kClosePacingSec = 120.0f;

    ServicesManager() = default;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitAD();
    void ShowRewardedAd(const std::string& _newPage, AdAction action, AdAction action2);
    void ShowAdmobRewarded(const std::string& _newPage, AdAction action, AdAction action2);
    void ShowInterstitialAdmob2(const std::string& _newPage, AdAction action);
    void ShowInterstitialAdmobClose();
    void AdmobClose();
    void ShowInterstitialAdmob();

    void RequestInterstialAdmob();
    void InitializeAdmob() { RequestInterstialAdmob(); }
    void RequestBannerAdmob();
    void InitializeBannerAdmob() { RequestBannerAdmob(); }
    void ShowBannerAdmob();
    void DestroyBannerAdmob();

    void CreateAndLoadRewardedAd(int id, const std::string& adUnitId);
    void LoadRewardedAd1();
    void LoadRewardedAd2();
    void LoadRewardedAd3();
    void LoadRewardedAd4();

    // Slot 1-4 (any other number is slot 4).
    engine::AdId& RewardedSlot(int id);
    // Reload delay of a slot after a failed load, in scaled seconds.
    static float RewardedReloadSec(int id);
    // A rewarded advert is on screen (and holds the game still).
    bool AdvertOpen() const { return pausedByAdvert_; }

  private:
    engine::AdNetwork& Ads();
    const std::vector<std::string>& InterstitialList() const;
    void ShowRewardedFrom(const std::string& page, AdAction action, AdAction action2,
                          const std::vector<int>& slots);
    // Shows the loaded interstitial; false when none is loaded.
    bool ShowLoadedInterstitial();
    void CreateInterstitial();
    void SendShowEvent(const char* adType, const std::string* page, bool shown);

    // Says so in a toast and tells the caller (its offer stays open).
    void NoAdvert(const char* toast);
};

}  // namespace vantrel
