#pragma once
// Daily check-in: seven days of diamonds, claimed one day per opening, doubled by an advert.
// Once all seven are claimed the panel shows them ticked and pays nothing more.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>

namespace engine::ui {
class Button;
}

namespace vantrel {

class CheckInSprite : public engine::Component {
  public:
    static constexpr std::array<int, 7> reward = {3, 5, 10, 15, 20, 30, 50};

    engine::ObjectRef dayReward;   // children "1".."7", each with "reward" and a tick "gou"
    engine::ObjectRef window;      // the part that pops in
    engine::ObjectRef allClaimed;  // shown instead of the claim buttons after day 7
    engine::Ref<engine::ui::Button> getButton;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> closeButton;
    int daycount = 0;

    CheckInSprite() = default;
    CheckInSprite(const CheckInSprite& other);

    void Awake() override;
    void Start() override;

    void Get();
    void ADSGet();
    void CloseWindows();

    // Whether a day is left to claim.
    static bool HasDayLeft(int claimed) { return claimed < static_cast<int>(reward.size()); }

  private:
    void Claim(int times);
    void ShowDays();

    bool claimed_ = false;
};

}  // namespace vantrel
