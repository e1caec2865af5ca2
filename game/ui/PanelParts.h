#pragma once
// What every game panel does the same way: its pop-in and the closing interstitial.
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

}  // namespace vantrel
