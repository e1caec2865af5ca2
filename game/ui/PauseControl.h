#pragma once
// Pause: the HUD's pause button or the P key stands the game time still (time scale 0, as
// during a rewarded advert) and shows the pause screen; the same again, or a tap on the pause
// screen, goes on. With "keep playing while the window is hidden" off, a hidden window pauses
// the game until it is shown again. Time spent paused is not time away: the login stamp is
// kept fresh, so no offline earnings are paid for it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace vantrel {

class PauseControl : public engine::Component {
  public:
    static engine::Ref<PauseControl> instance;
    static constexpr double kStampEverySec = 5.0;  // unscaled

    engine::ObjectRef screen;  // the pause screen, shown while paused

    PauseControl() = default;
    PauseControl(const PauseControl& other) : Component(other), screen(other.screen) {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Toggle() { SetPaused(!paused_); }
    void SetPaused(bool paused);
    // Paused by the player or by a hidden window.
    bool paused() const { return paused_ || hiddenPause_; }

  private:
    void Apply();
    bool paused_ = false;
    bool hiddenPause_ = false;
    bool holding_ = false;  // the time scale is ours to give back
    double sinceStampSec_ = 0.0;
};

}  // namespace vantrel
