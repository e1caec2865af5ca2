#pragma once
// The advert the ad network is showing, drawn over the game's UI, and the presses it takes.
// A full-screen advert covers the window with its kind, a countdown and a close button; a
// banner is a strip at the top. While a full-screen advert is up, the game gets no pointer.
#include "engine/ads/AdNetwork.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/PictureBook.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::desktop {

// The overlay as UI draw items (screen pixels, bottom-left origin), back to front. The banner
// goes under the game's UI, so the counters the HUD keeps at the top stay readable over its
// strip; the full-screen cover goes over everything.
std::vector<ui::UiDrawItem> AdBannerItems(const AdOverlay& overlay);
std::vector<ui::UiDrawItem> AdCoverItems(const AdOverlay& overlay, glm::ivec2 screen);
// "Rewarded advert" or "Advert", as the cover names it.
std::string AdOverlayTitle(const AdOverlay& overlay);
// The drawings of the sample advert ("shape:cottage"): the overlay's own, not the game's.
ui::PictureBook AdOverlayPictures();

// Routes the window's pointer (already in the world's screen pixels): a press the advert takes
// stays away from the game, and so do the moves and the release of that same press, so the game
// never sees half a gesture.
class AdPressFilter {
  public:
    void Press(World& world, glm::vec2 screenPoint);
    void Move(World& world, glm::vec2 screenPoint);
    void Release(World& world, glm::vec2 screenPoint);
    bool holdingTakenPress() const { return taken_; }

  private:
    bool taken_ = false;
};

}  // namespace engine::desktop
