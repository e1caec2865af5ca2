#pragma once
// Daily check-in: seven days of diamonds, one claim per calendar day of the player's clock,
// doubled by an advert. Once all seven are claimed the panel shows them ticked and pays
// nothing more.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"

#include <array>
#include <cstdint>

namespace engine::ui {
class Button;
}

namespace vantrel {

// What a copy of CheckInSprite carries.
struct CheckInSpriteSettings {
    engine::ObjectRef dayReward;   // children "1".."7", each with "reward" and a tick "gou"
    engine::ObjectRef window;      // the part that pops in
    engine::ObjectRef allClaimed;  // shown instead of the claim buttons: after day 7, or today
    engine::Ref<engine::ui::Button> getButton;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> closeButton;
};

// What CheckInSprite gathers while it runs; a copy starts from these values.
struct CheckInSpriteState {
    int daycount = 0;
};

// CheckInSprite's own run-time bookkeeping; a copy starts from these values.
struct CheckInSpriteOwnState {
    bool claimed_ = false;
};

class CheckInSprite : public engine::Component,
                      public CheckInSpriteSettings,
                      public engine::FreshOnCopy<CheckInSpriteState>,
                      private engine::FreshOnCopy<CheckInSpriteOwnState> {
  public:
    static constexpr std::array<int, 7> reward = {3, 5, 10, 15, 20, 30, 50};

    CheckInSprite() = default;

    void Awake() override;
    void Start() override;

    void Get();
    void ADSGet();
    void CloseWindows();

    // Whether a day is left to claim.
    static bool HasDayLeft(int claimed) { return claimed < static_cast<int>(reward.size()); }
    // Whether the last claim (local-clock ticks) lies on a calendar day before today's. A claim
    // stamped on a later day (the clock was set back) waits until that day has passed.
    static bool ClaimDue(int64_t lastClaimTicks, int64_t nowTicks);

  private:
    void Claim(int times);
    void ShowDays();
    bool CanClaim(int claimed) const;
};

}  // namespace vantrel
