/*
 * Sells spins of the lucky wheel and pays what they land on. ADSLuck and BuyLuck differ only in
 * the payment; both end in WheelTurns::Spin, which works through the callbacks set in Awake. Draw
 * picks a slice by the weights in the ZhuJieMian table, and LuckResult looks up the same row
 * number to pay it. Its return value decides whether the panel stays for another spin.
 */
#include "game/ui/LuckySprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/board/CombineController.h"
#include "game/data/GameAllData.h"
#include "game/ui/CommonManager.h"
#include "game/ui/GameSprite.h"

#include <glm/vec3.hpp>

#include <string>

namespace vantrel {

namespace {
// LuckResult writes this number out by hand in its "X 5" tip, so change both together.
constexpr int kMultiplier = 5;
}

void LuckySprite::Awake() {
    GameAllData& data = GameAllData::Instance();
    kongtouxiang = &data.GetKongtouxiangData();
    zhujiemiam = &data.GetZhuJieMianData();
    zuanShiGouMai = &data.GetZuanShiGouMaiData();
    zuanShiQiang = &data.GetZuanShiQiangData();

    const engine::Ref<LuckySprite> self(this);
    auto wire = [&self](const engine::Ref<engine::ui::Button>& button, void (LuckySprite::*fn)()) {
        if (engine::ui::Button* b = button.Get())
            b->onClick.AddListener([self, fn] {
                if (LuckySprite* panel = self.Get()) (panel->*fn)();
            });
    };
    wire(adsButton, &LuckySprite::ADSLuck);
    wire(buyButton, &LuckySprite::BuyLuck);
    wire(closeButton, &LuckySprite::CloseWindows);

    // The wheel object and all three callbacks must be in place before the first spin, which a
    // button can start as soon as it is wired.
    turns_.wheel = rotate;
    turns_.draw = [this] { return Draw(); };
    turns_.pay = [this](int k) { return LuckResult(k); };
    turns_.close = [this] { Destroy(&gameObject()); };
}

void LuckySprite::Start() {
    PopIn(window.Get());
}

int LuckySprite::Draw() {
    const int r = world().random().Range(0, 100);
    // The roll is matched against the row weights; rewardId carries the last slice into the next
    // draw and keeps the new one.
    rewardId = DrawWheelSegment(WeightsOf(*zhujiemiam), r, rewardId);
    return rewardId;
}

void LuckySprite::ADSLuck() {
    if (gameObject().destroyRequested()) return;
    const engine::Ref<LuckySprite> self(this);
    ShowRewardAdvert("LuckyRotate", [self] {
        // Checked a second time because the player may close the panel before the advert answers.
        if (LuckySprite* panel = self.Get(); panel && !panel->gameObject().destroyRequested())
            panel->turns_.Spin();
    });
}

void LuckySprite::BuyLuck() {
    if (gameObject().destroyRequested()) return;
    // Too few diamonds end the purchase here, before any spin is asked for.
    if (!TakeDiamonds(kSpinPriceZS)) return;
    turns_.Spin();
}

void LuckySprite::CloseWindows() {
    if (gameObject().destroyRequested()) return;
    // Spins already bought pay before the wheel goes.
    turns_.FinishAll();
    Destroy(&gameObject());
    ShowCloseInterstitial();
}

bool LuckySprite::LuckResult(int k) {
    const auto it = zhujiemiam->find(k);
    if (it == zhujiemiam->end()) {
        engine::log::Error().error("lucky wheel: ZhuJieMian has no row {}; nothing paid", k);
        // False keeps the panel open, so the player can spin again after a missing row.
        return false;
    }
    const ZhuJieMian& row = it->second;
    CommonManager* common = CommonManager::instance.Get();
    // Gold and diamonds return false and leave the wheel up; boxes, the speed-up and the
    // multiplier return true and close it.
    switch (row.Wupin) {
        case 1: {
            // Whole minutes of output only.
            const GoldCount amount =
                FiringLineOutput(*zuanShiGouMai) * static_cast<float>(60 * (row.Second / 60));
            if (common) common->AddMoneyJBEffect(amount, glm::vec3(0.0f));
            RewardTip("GOLD", "luckjl1", "X " + std::to_string(row.Second) + "s");
            return false;
        }
        case 2:
            PayFourBoxes(*zuanShiQiang);
            RewardTip("BOX", "luckjl2", "X 4");
            return true;
        case 3:
            if (CombineController* board = CombineController::instance.Get()) board->FireSpeedUp();
            RewardTip("SPEED", "tips1", "X 2");
            return true;
        case 4:
            if (common) common->AddMoneyZSEffect(row.Shuliang);
            RewardTip("DIAMONDS", "luckjl4", "X 20");
            return false;
        // Any Wupin other than 1 to 4 lands here and pays the earnings multiplier.
        default:
            if (GameSprite* hud = GameSprite::instance.Get()) hud->InitJBMultiple(kMultiplier);
            RewardTip("GOLD", "luckjl6", "X 5");
            return true;
    }
}

}  // namespace vantrel
