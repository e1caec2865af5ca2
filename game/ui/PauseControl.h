#pragma once
// Pause: the HUD's pause button or the P key stands the game time still (time scale 0, as
// during a rewarded advert) and shows the pause screen; the same again, or a tap on the pause
// screen, goes on. With "keep playing while the window is hidden" off, a hidden window pauses
// the game until it is shown again. Time spent paused is not time away: the login stamp is
// kept fresh, so no offline earnings are paid for it.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"

namespace vantrel {

// What a copy of PauseControl carries.
struct PauseControlSettings {
    engine::ObjectRef screen;  // the pause screen, shown while paused
};

// PauseControl's own run-time bookkeeping; a copy starts from these values.
struct PauseControlOwnState {
    bool paused_ = false;
    bool hiddenPause_ = false;
    bool holding_ = false;  // the time scale is ours to give back
    double sinceStampSec_ = 0.0;
};

class PauseControl : public engine::Component,
                     public PauseControlSettings,
                     private engine::FreshOnCopy<PauseControlOwnState> {
  public:
    static engine::WorldInstance<PauseControl> instance;
    static constexpr double kStampEverySec = 5.0;  // unscaled

    PauseControl() = default;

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
};

}  // namespace vantrel
