/*
 * Keeps a set of flags per advert and logs loads and show attempts for a test to inspect. Load,
 * Finish, Show and Close change the flags and post the matching event, while Reward and FailShow
 * only post. The clock set by Advance is just stamped on load records and makes nothing happen. A
 * handler runs only inside DeliverEvents, so a test has to call that, directly or through the
 * frame, before it checks what a listener did.
 */
#pragma once
// Test double for AdNetwork: nothing happens by itself. A load stays pending until the test
// answers it (or the unit has a standing answer); a shown advert stays open until the test
// rewards or closes it. Events queue and reach their listeners at the next delivery, as with
// the real network.
#include "engine/ads/AdNetwork.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FakeAdNetwork final : public AdNetwork {
  public:
    // Hold acts like having no standing answer: the load waits for Finish.
    enum class Answer { Hold, Fill, Fail };
    struct Ad {
        AdFormat format;
        std::string unit;
        bool loading = false;
        bool loaded = false;
        bool showing = false;
        bool visible = false;  // banners
    };
    struct LoadRecord {
        AdId id;
        std::string unit;
        double unscaledSec;
    };

    // Every later load of `unit` is answered at once (the event comes at the next delivery).
    void SetAnswer(const std::string& unit, Answer answer) { answers_[unit] = answer; }

    // Answers a pending load once. A second call, or one for an unknown id, changes nothing and
    // posts nothing, because the first answer cleared the loading flag.
    void Finish(AdId id, bool fills, const std::string& message = "No fill") {
        Ad* ad = Find(id);
        if (!ad || !ad->loading) return;
        ad->loading = false;
        ad->loaded = fills;
        queue_.Post(id, fills ? AdEventQueue::Kind::Loaded : AdEventQueue::Kind::FailedToLoad,
                    fills ? "" : message);
    }
    // No state is checked, so the test decides when the reward comes relative to Close. For an id
    // that was destroyed the event is dropped at delivery.
    void Reward(AdId id, AdReward reward = {"coins", 1.0}) {
        queue_.Post(id, AdEventQueue::Kind::EarnedReward, {}, std::move(reward));
    }
    // Closed is posted even when the advert was not showing.
    void Close(AdId id) {
        if (Ad* ad = Find(id)) ad->showing = false;
        queue_.Post(id, AdEventQueue::Kind::Closed);
    }
    void FailShow(AdId id, const std::string& message) {
        queue_.Post(id, AdEventQueue::Kind::FailedToShow, message);
    }

    // Live adverts of a unit (format) in creation order.
    std::vector<AdId> Live(const std::string& unit) const {
        // Ids only grow and the map iterates in key order, which is what makes the result follow
        // creation order.
        std::vector<AdId> out;
        for (const auto& [id, ad] : ads_)
            if (ad.unit == unit) out.push_back(id);
        return out;
    }
    // The pointer stays valid while other adverts come and go, since map nodes do not move, but
    // not after this advert is destroyed.
    const Ad* Get(AdId id) const {
        const auto it = ads_.find(id);
        return it == ads_.end() ? nullptr : &it->second;
    }
    const std::vector<LoadRecord>& Loads() const { return loads_; }
    const std::vector<AdId>& Shown() const { return shown_; }
    const std::string& appId() const { return appId_; }

    void Initialize(const std::string& appId) override { appId_ = appId; }
    AdId Create(AdFormat format, const std::string& adUnitId, AdListener listener) override {
        const AdId id = nextId_++;
        ads_.emplace(id, Ad{format, adUnitId});
        queue_.Add(id, std::move(listener));
        return id;
    }
    void Load(AdId id) override {
        Ad* ad = Find(id);
        if (!ad) return;
        // The loading flag must be set before a standing answer calls Finish, which ignores
        // adverts that are not loading. Reloading a loaded advert makes it unready again.
        ad->loading = true;
        ad->loaded = false;
        loads_.push_back({id, ad->unit, now_});
        const auto it = answers_.find(ad->unit);
        if (it != answers_.end() && it->second != Answer::Hold)
            Finish(id, it->second == Answer::Fill);
    }
    bool IsLoaded(AdId id) const override {
        const Ad* ad = Get(id);
        return ad && ad->loaded;
    }
    void Show(AdId id) override {
        Ad* ad = Find(id);
        if (!ad) return;
        if (ad->format == AdFormat::Banner) {
            ad->visible = true;
            return;
        }
        // Recorded before the readiness check, so Shown also lists attempts that failed. Banners
        // return earlier and are not listed.
        shown_.push_back(id);
        if (!ad->loaded) {
            FailShow(id, "The advert is not ready");
            return;
        }
        // Showing uses the load up: another Show fails until the advert is loaded again.
        ad->loaded = false;
        ad->showing = true;
        queue_.Post(id, AdEventQueue::Kind::Opening);
    }
    // The load and show logs keep their entries for a destroyed advert.
    void Destroy(AdId id) override {
        ads_.erase(id);
        queue_.Remove(id);
    }
    void Advance(double unscaledNowSec) override { now_ = unscaledNowSec; }
    void DeliverEvents() override { queue_.Deliver(); }
    AdOverlay Overlay(glm::ivec2 screen) const override {
        AdOverlay overlay;
        for (const auto& [id, ad] : ads_) {
            // With several adverts showing, the lowest id is reported, the same one CloseEarly
            // closes.
            if (ad.showing && !overlay.fullScreen) {
                overlay.fullScreen = true;
                overlay.format = ad.format;
                overlay.adUnitId = ad.unit;
                overlay.closeButton = AdCloseButtonRect(screen);
            }
            if (ad.format == AdFormat::Banner && ad.visible && ad.loaded && !overlay.banner) {
                overlay.banner = true;
                overlay.bannerUnitId = ad.unit;
                overlay.bannerRect = AdBannerRect(screen);
            }
        }
        return overlay;
    }
    void CloseEarly() override {
        for (const auto& [id, ad] : ads_)
            if (ad.showing) {
                Close(id);
                return;
            }
    }

  private:
    Ad* Find(AdId id) {
        const auto it = ads_.find(id);
        return it == ads_.end() ? nullptr : &it->second;
    }

    std::map<AdId, Ad> ads_;
    std::map<std::string, Answer> answers_;
    std::vector<LoadRecord> loads_;
    std::vector<AdId> shown_;
    std::string appId_;
    double now_ = 0.0;
    AdId nextId_ = 1;
    AdEventQueue queue_;
};

}  // namespace engine
