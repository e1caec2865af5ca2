#pragma once
// The lucky wheel: six prizes drawn by weight, spun for an advert or 5 diamonds.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "game/data/ConfigRows.h"
#include "game/ui/RewardPanelParts.h"

#include <map>

namespace engine::ui {
class Button;
}

namespace vantrel {

// What a copy of LuckySprite carries.
struct LuckySpriteSettings {
    engine::ObjectRef rotate;  // the wheel; slice k sits at 60 x (k - 1) degrees
    engine::ObjectRef window;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Button> closeButton;
    int rewardId = 6;
};

// What LuckySprite gathers while it runs; a copy starts from these values.
struct LuckySpriteState {
    const std::map<int, Kongtouxiang>* kongtouxiang = nullptr;
    const std::map<int, ZhuJieMian>* zhujiemiam = nullptr;
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
};

// LuckySprite's own run-time bookkeeping; a copy starts from these values.
struct LuckySpriteOwnState {
    WheelTurns turns_;
};

class LuckySprite : public engine::Component,
                    public LuckySpriteSettings,
                    public engine::FreshOnCopy<LuckySpriteState>,
                    private engine::FreshOnCopy<LuckySpriteOwnState> {
  public:
    LuckySprite() = default;

    void Awake() override;
    void Start() override;

    void ADSLuck();
    void BuyLuck();
    void CloseWindows();

    // Pays row rewardId of ZhuJieMian; true when the panel closes afterwards.
    bool LuckResult(int k);
    const WheelTurns& turns() const { return turns_; }

  private:
    int Draw();
};

}  // namespace vantrel
