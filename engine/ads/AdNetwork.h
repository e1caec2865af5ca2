#pragma once
// Our layer for an advert network: banners, interstitials and rewarded adverts made by ad-unit
// id, loaded, shown and destroyed. A network never calls a listener from inside one of these
// calls: it queues the event, and the world's AdSystem hands queued events to their listeners
// during the frame (with the delayed calls), so handlers may change the time scale, schedule
// delayed calls and destroy or create adverts.
#include "engine/core/World.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

using AdId = uint64_t;  // 0 is no advert

struct AdReward {
    std::string type;
    double amount = 0.0;
};

// Every handler may be empty.
struct AdListener {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(const AdReward& reward)> earnedReward;
    std::function<void()> closed;
};

struct AdRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // screen pixels, origin bottom-left
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// What a front end draws over the game: a full-screen advert with its countdown and close
// button, and the banner strip at the top.
struct AdOverlay {
    bool fullScreen = false;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    float secondsLeft = 0.0f;  // unscaled
    AdRect closeButton;
    bool banner = false;
    std::string bannerUnitId;
    AdRect bannerRect;
};

// Close button (top right) and banner strip (top) for a screen of the given size.
AdRect AdCloseButtonRect(glm::ivec2 screen);
AdRect AdBannerRect(glm::ivec2 screen);

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    virtual void Initialize(const std::string& appId) = 0;
    // Banners are placed at the top of the screen.
    virtual AdId Create(AdFormat format, const std::string& adUnitId, AdListener listener) = 0;
    virtual void Load(AdId id) = 0;
    virtual bool IsLoaded(AdId id) const = 0;
    virtual void Show(AdId id) = 0;
    // Queued events of a destroyed advert are dropped.
    virtual void Destroy(AdId id) = 0;

    // Moves the network on to `unscaledNowSec` (loads finish, shown adverts run out).
    virtual void Advance(double unscaledNowSec) = 0;
    // Hands the queued events to their listeners; events raised by a listener wait for the
    // next delivery.
    virtual void DeliverEvents() = 0;

    virtual AdOverlay Overlay(glm::ivec2 screen) const = 0;
    // The viewer closes the full-screen advert before its end: a rewarded advert pays nothing.
    virtual void CloseEarly() = 0;
    // A click on the overlay; true when it hit the close button of a full-screen advert.
    bool ClickAt(glm::vec2 screenPoint, glm::ivec2 screen);
};

// Listeners and the event queue, shared by the networks. Posting is locked so a network that
// hears from its own threads can post from there; delivery happens on the game thread only.
class AdEventQueue {
  public:
    enum class Kind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed };

    void Add(AdId id, AdListener listener);
    void Remove(AdId id);  // also drops its queued events
    void Post(AdId id, Kind kind, std::string message = {}, AdReward reward = {});
    void Deliver();
    size_t Pending() const;

  private:
    struct Event {
        AdId id;
        Kind kind;
        std::string message;
        AdReward reward;
    };
    mutable std::mutex mutex_;
    std::deque<Event> events_;
    std::map<AdId, AdListener> listeners_;
};

// Puts the world's ad network into the frame.
class AdSystem : public WorldSystem {
  public:
    AdSystem(World& world, std::unique_ptr<AdNetwork> network);

    // The world's network; the first lookup makes the simulated network from the settings
    // file unless a test added its own with world.AddSystem<AdSystem>(world, network).
    static AdNetwork& Of(World& world);

    AdNetwork& network() { return *network_; }
    void AfterUpdate() override;

  private:
    World& world_;
    std::unique_ptr<AdNetwork> network_;
};

// For a front end: the world's overlay, empty when the world has no ad network (none is made).
AdOverlay CurrentAdOverlay(const World& world);
// A press while a full-screen advert covers the screen belongs to the advert: true when it was
// taken (the close button closes the advert early), false when the game should get it.
bool TakeAdOverlayPress(World& world, glm::vec2 screenPoint);

}  // namespace engine
