/*
 * Runs a panel with two forms, chosen by OpenKTX: a multiplier wheel and a one-time offer of four
 * boxes. Awake wires the buttons and hands WheelTurns the callbacks for drawing, paying and
 * closing, so a wheel payment only asks for a spin and the prize follows through Draw and
 * WheelResult. The box form skips the wheel and pays through PayBoxes, where paid_ keeps it to one
 * payout.
 */
#include "game/ui/KTXSptire.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/data/GameAllData.h"
#include "game/ui/GameSprite.h"

#include <string>

namespace vantrel {

void KTXSptire::Awake() {
    GameAllData& data = GameAllData::Instance();
    kongtouxiang = &data.GetKongtouxiangData();
    zuanShiGouMai = &data.GetZuanShiGouMaiData();
    zuanShiQiang = &data.GetZuanShiQiangData();

    // The listeners are held by the buttons, so they look the panel up through a ref and do
    // nothing once it is gone.
    const engine::Ref<KTXSptire> self(this);
    auto wire = [&self](const engine::Ref<engine::ui::Button>& button, void (KTXSptire::*fn)()) {
        if (engine::ui::Button* b = button.Get())
            b->onClick.AddListener([self, fn] {
                if (KTXSptire* panel = self.Get()) (panel->*fn)();
            });
    };
    wire(adsButton, &KTXSptire::ADSLuck);
    wire(buyButton, &KTXSptire::BuyLuck);
    wire(adsButton2, &KTXSptire::ADSLuck2);
    wire(buyButton2, &KTXSptire::BuyLuck2);
    wire(closeButton, &KTXSptire::CloseWindows);
    wire(closeButton2, &KTXSptire::CloseWindows);

    turns_.wheel = rotate;
    turns_.draw = [this] { return Draw(); };
    turns_.pay = [this](int k) { return WheelResult(k); };
    turns_.close = [this] { Destroy(&gameObject()); };
}

void KTXSptire::OpenKTX(int type) {
    engine::GameObject* wheelForm = bg.Get();
    engine::GameObject* boxForm = bg2.Get();
    if (wheelForm) wheelForm->SetActive(type == 1);
    if (boxForm) boxForm->SetActive(type != 1);
    PopIn(type == 1 ? wheelForm : boxForm);
}

int KTXSptire::Draw() {
    const int r = world().random().Range(0, 100);
    // The previous result goes in with the roll and is then replaced; the first draw passes the
    // starting value 6.
    rewardId = DrawWheelSegment(WeightsOf(*kongtouxiang), r, rewardId);
    return rewardId;
}

void KTXSptire::ADSLuck() {
    if (gameObject().destroyRequested()) return;
    const engine::Ref<KTXSptire> self(this);
    // The page label's leading blank is how the reports have always named this page.
    ShowRewardAdvert(" KTX1", [self] {
        // The panel can be closed while the advert runs, so its state is checked again before the
        // spin.
        if (KTXSptire* panel = self.Get(); panel && !panel->gameObject().destroyRequested())
            panel->turns_.Spin();
    });
}

void KTXSptire::BuyLuck() {
    if (gameObject().destroyRequested()) return;
    if (!TakeDiamonds(kSpinPriceZS)) return;
    turns_.Spin();
}

void KTXSptire::ADSLuck2() {
    if (gameObject().destroyRequested() || paid_) return;
    const engine::Ref<KTXSptire> self(this);
    ShowRewardAdvert("KTX2", [self] {
        if (KTXSptire* panel = self.Get()) panel->PayBoxes();
    });
}

void KTXSptire::BuyLuck2() {
    // This check comes before the diamonds are taken, so a second tap on a panel already paid or
    // closing costs nothing.
    if (gameObject().destroyRequested() || paid_) return;
    if (!TakeDiamonds(kSpinPriceZS)) return;
    PayBoxes();
}

void KTXSptire::CloseWindows() {
    if (gameObject().destroyRequested()) return;
    // Outstanding spins are settled while the panel can still pay them; after Destroy they would
    // be lost.
    turns_.FinishAll();
    Destroy(&gameObject());
    ShowCloseInterstitial();
}

bool KTXSptire::WheelResult(int k) {
    const auto it = kongtouxiang->find(k);
    if (it == kongtouxiang->end()) {
        engine::log::Error().error("airdrop wheel: Kongtouxiang has no row {}; nothing paid", k);
        // True closes the panel, here as after a normal prize, so a bad row does not leave it
        // open.
        return true;
    }
    if (GameSprite* hud = GameSprite::instance.Get()) hud->InitJBMultiple(it->second.Beishu);
    RewardTip("GOLD", "luckjl6", "X " + std::to_string(it->second.Beishu));
    return true;
}

void KTXSptire::PayBoxes() {
    // Checked again because an advert may answer late: if the player starts the advert and then
    // buys with diamonds, the purchase pays and the advert's answer stops here.
    if (paid_ || gameObject().destroyRequested()) return;
    paid_ = true;
    PayFourBoxes(*zuanShiQiang);
    RewardTip("BOX", "luckjl2", "X 4");
    Destroy(&gameObject());
}

}  // namespace vantrel
