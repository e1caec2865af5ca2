#pragma once
// What every game panel does the same way: its pop-in, the closing interstitial and the button
// Esc presses.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace vantrel {

// Scales the window from `fromScale` up to 1 with an overshoot; the panel's full-screen blocker
// stays put so nothing beneath can be tapped while it grows.
void PopInFrom(engine::GameObject* window, float fromScale, float seconds);

// The usual pop-in: from 0.6 in 0.25 s.
void PopIn(engine::GameObject* window);

// The closing interstitial, when the advert service runs.
void ShowCloseInterstitial();

// Marks the button that is a panel's way out when it has no close button (the offline panel's
// plain claim): Esc presses it, so the key never skips a reward.
class PanelWayOut final : public engine::Component {
  public:
    PanelWayOut() = default;
    PanelWayOut(const PanelWayOut&) = default;
};

}  // namespace vantrel
