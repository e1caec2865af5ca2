#pragma once
// The airdrop box's panel: either an earnings-multiplier wheel or an offer of four boxes,
// each for an advert or 5 diamonds.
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

// What a copy of KTXSptire carries.
struct KTXSptireSettings {
    engine::ObjectRef bg;      // the multiplier-wheel form
    engine::ObjectRef bg2;     // the box-offer form
    engine::ObjectRef rotate;  // the wheel; slice k sits at 60 x (k - 1) degrees
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Button> adsButton2;
    engine::Ref<engine::ui::Button> buyButton2;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> closeButton2;
    int rewardId = 6;
};

// What KTXSptire gathers while it runs; a copy starts from these values.
struct KTXSptireState {
    const std::map<int, Kongtouxiang>* kongtouxiang = nullptr;
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
};

// KTXSptire's own run-time bookkeeping; a copy starts from these values.
struct KTXSptireOwnState {
    WheelTurns turns_;
    bool paid_ = false;
};

class KTXSptire : public engine::Component,
                  public KTXSptireSettings,
                  public engine::FreshOnCopy<KTXSptireState>,
                  private engine::FreshOnCopy<KTXSptireOwnState> {
  public:
    KTXSptire() = default;

    void Awake() override;

    // 1: the wheel; anything else: the box offer.
    void OpenKTX(int type);
    void ADSLuck();
    void BuyLuck();
    void ADSLuck2();
    void BuyLuck2();
    void CloseWindows();

    const WheelTurns& turns() const { return turns_; }

  private:
    int Draw();
    bool WheelResult(int k);
    void PayBoxes();
};

}  // namespace vantrel
