/*
 * Turns queued advert events into listener calls and ties an ad network to the world's frame. A
 * network posts events to the queue at whatever moment they arise; AdSystem::AfterUpdate moves the
 * network's clock on and then has the events delivered. The queue's mutex guards both events and
 * listeners but is never held while a handler runs. The two rect helpers give the overlay's
 * geometry, so drawing and hit testing agree on where the close button is.
 */
#include "engine/ads/AdNetwork.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/DataDir.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

AdRect AdCloseButtonRect(glm::ivec2 screen) {
    // A fixed share of the short side keeps the button reachable on any window size.
    const float side = 0.1f * static_cast<float>(std::min(screen.x, screen.y));
    // At 1920 x 1080 the side is 108 and the margin 27, so the button's lower left corner is
    // (1785, 945).
    const float margin = side * 0.25f;
    return {static_cast<float>(screen.x) - margin - side,
            static_cast<float>(screen.y) - margin - side, side, side};
}

AdRect AdBannerRect(glm::ivec2 screen) {
    // The standard banner is 320 x 50 points, scaled to the screen's width; on a wide screen
    // (a landscape window) it stays within a tenth of the height, as adaptive banners do.
    const float width = static_cast<float>(screen.x);
    // At 320 x 640 the width rule gives 50 and the cap 64, so the strip is 50 high; at 1920 x 1080
    // they give 300 and 108, so the cap wins.
    const float height = std::min(width * 50.0f / 320.0f, 0.1f * static_cast<float>(screen.y));
    return {0.0f, static_cast<float>(screen.y) - height, width, height};
}

bool AdNetwork::ClickAt(glm::vec2 screenPoint, glm::ivec2 screen) {
    const AdOverlay overlay = Overlay(screen);
    if (!overlay.fullScreen || !overlay.closeButton.Contains(screenPoint)) return false;
    CloseEarly();
    return true;
}

void AdEventQueue::Add(AdId id, AdListener listener) {
    std::lock_guard lock(mutex_);
    listeners_[id] = std::move(listener);
}

void AdEventQueue::Remove(AdId id) {
    std::lock_guard lock(mutex_);
    listeners_.erase(id);
    // Both erasures happen under one lock. An event posted for this id afterwards still enters the
    // queue, but Deliver finds no listener and skips it.
    std::erase_if(events_, [id](const Event& e) { return e.id == id; });
}

void AdEventQueue::Post(AdId id, Kind kind, std::string message, AdReward reward) {
    std::lock_guard lock(mutex_);
    events_.push_back({id, kind, std::move(message), std::move(reward)});
}

size_t AdEventQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

void AdEventQueue::Deliver() {
    // Handlers may call back into the network, which posts to this queue. The mutex is not
    // recursive, so the batch is moved out first and the lock released; newly posted events land
    // in the emptied queue.
    std::vector<Event> batch;
    {
        std::lock_guard lock(mutex_);
        batch.assign(std::make_move_iterator(events_.begin()),
                     std::make_move_iterator(events_.end()));
        events_.clear();
    }
    for (const Event& e : batch) {
        // Looked up per event and copied: an earlier handler may have destroyed this advert
        // (its events are then dropped) or replaced listeners.
        AdListener listener;
        {
            std::lock_guard lock(mutex_);
            const auto it = listeners_.find(e.id);
            if (it == listeners_.end()) continue;
            // The copy also keeps a handler's captures alive when it destroys its own advert.
            listener = it->second;
        }
        switch (e.kind) {
            case Kind::Loaded:
                if (listener.loaded) listener.loaded();
                break;
            case Kind::FailedToLoad:
                if (listener.failedToLoad) listener.failedToLoad(e.message);
                break;
            case Kind::Opening:
                if (listener.opening) listener.opening();
                break;
            case Kind::FailedToShow:
                if (listener.failedToShow) listener.failedToShow(e.message);
                break;
            case Kind::EarnedReward:
                if (listener.earnedReward) listener.earnedReward(e.reward);
                break;
            case Kind::Closed:
                if (listener.closed) listener.closed();
                break;
        }
    }
}

AdSystem::AdSystem(World& world, std::unique_ptr<AdNetwork> network)
    : world_(world), network_(std::move(network)) {}

AdNetwork& AdSystem::Of(World& world) {
    if (auto* sys = world.GetSystem<AdSystem>()) return sys->network();
    const auto seed =
        static_cast<uint32_t>(world.random().Range(0, std::numeric_limits<int>::max()));
    auto network =
        std::make_unique<SimulatedAdNetwork>(LoadAdSettings(world.configDir() / "ads.json"), seed);
    return world.AddSystem<AdSystem>(world, std::move(network)).network();
}

AdOverlay CurrentAdOverlay(const World& world) {
    auto* sys = world.GetSystem<AdSystem>();
    return sys ? sys->network().Overlay(world.screenSize()) : AdOverlay{};
}

bool TakeAdOverlayPress(World& world, glm::vec2 screenPoint) {
    auto* sys = world.GetSystem<AdSystem>();
    // A press that misses the close button is still taken, so it doesn't reach the game under the
    // advert.
    if (!sys || !sys->network().Overlay(world.screenSize()).fullScreen) return false;
    sys->network().ClickAt(screenPoint, world.screenSize());
    return true;
}

void AdSystem::AfterUpdate() {
    // Advance comes first so that a load ending this frame is announced this frame. Unscaled time
    // keeps adverts running while a handler has set the time scale to zero.
    network_->Advance(world_.time().unscaledTime);
    network_->DeliverEvents();
}

}  // namespace engine
