/*
 * Supplies the draws, turns and payments behind the reward panels. For a wheel, a config table
 * becomes weights, a draw against them picks a segment, and WheelTurns runs the turn and pays when
 * it ends. Spins asked for meanwhile are counted and follow one after another through Ended.
 * Diamonds go through the currency counters when these exist and straight to the saved balance
 * otherwise.
 */
#include "game/ui/RewardPanelParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardLayout.h"
#include "game/board/CombineController.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/services/ServicesManager.h"
#include "game/ui/CommonManager.h"
#include "game/ui/SpritesManager.h"

#include <algorithm>

namespace vantrel {

namespace {
constexpr float kSliceDegrees = 360.0f / kWheelSegments;
constexpr float kWholeTurnsBack = 20.0f * 360.0f;

template <class Row>
WheelWeights Weights(const std::map<int, Row>& table, const char* name) {
    WheelWeights out{};
    for (int k = 1; k <= kWheelSegments; ++k) {
        const auto it = table.find(k);
        if (it == table.end()) {
            engine::log::Error().error("{}: no row for segment {}; it cannot be drawn", name, k);
            continue;
        }
        // Rows are keyed from 1, the array from 0.
        out[k - 1] = it->second.Gailu;
    }
    return out;
}
}  // namespace

WheelWeights WeightsOf(const std::map<int, ZhuJieMian>& table) {
    return Weights(table, "ZhuJieMian");
}

WheelWeights WeightsOf(const std::map<int, Kongtouxiang>& table) {
    return Weights(table, "Kongtouxiang");
}

int DrawWheelSegment(const WheelWeights& weights, int r, int previous) {
    int sum = 0;
    for (int k = 1; k <= kWheelSegments; ++k) {
        // With weights 10, 20, 30 and r = 25 the sums are 10 and 30, so segment 2 is drawn. A
        // weight of 0 does not raise the sum, so its segment is never drawn.
        sum += weights[k - 1];
        if (r < sum) return k;
    }
    return previous;
}

float WheelRestAngle(int k) {
    return kSliceDegrees * static_cast<float>(k - 1);
}

uint64_t TurnWheel(engine::Transform& wheel, int k, std::function<void()> onEnd) {
    namespace tw = engine::tween;
    // For segment 3 the target is 120 - 7200 = -7080 degrees; the mode keeps the whole turns
    // instead of taking the short way.
    tw::Tween turn = tw::LocalRotate(wheel, {0.0f, 0.0f, WheelRestAngle(k) - kWholeTurnsBack},
                                     kWheelTurnSec, tw::RotateMode::FastBeyond360);
    turn.SetEase(tw::Ease::OutQuart).OnComplete(std::move(onEnd));
    return turn.id();
}

void FinishTurn(uint64_t turnId) {
    engine::tween::Tween(turnId).Complete();
}

void WheelTurns::Spin() {
    if (turning()) {
        ++waiting_;
        return;
    }
    const int k = draw();
    engine::GameObject* obj = wheel.Get();
    if (!obj) {
        engine::log::Error().error("wheel panel: no wheel to turn; segment {} paid at once", k);
        Ended(k);
        return;
    }
    // The callback holds a plain pointer, so this object must stay in place while a turn runs. The
    // segment is already drawn here; the wheel only shows it.
    turnId_ = TurnWheel(obj->transform(), k, [this, k] { Ended(k); });
}

void WheelTurns::FinishAll() {
    // Set first, so that Ended neither starts a waiting spin nor closes the panel while the turns
    // are paid here.
    finishing_ = true;
    while (turning()) FinishTurn(turnId_);
    while (waiting_ > 0) {
        --waiting_;
        Ended(draw());
    }
    finishing_ = false;
}

void WheelTurns::Ended(int k) {
    // Cleared before anything else, or Spin below would take the ended turn for a running one and
    // queue again.
    turnId_ = 0;
    // The call to pay comes first in the condition: with closeAfter_ in front, a later spin would
    // go unpaid once an earlier one had asked to close.
    closeAfter_ = pay(k) || closeAfter_;
    if (waiting_ > 0 && !finishing_) {
        --waiting_;
        Spin();
        return;
    }
    if (closeAfter_ && !finishing_ && close) close();
}

GoldCount FiringLineOutput(const std::map<int, ZuanShiGouMai>& table) {
    GoldCount total(0.0f, 0);
    const BoardLayout layout = BoardLayout::Current();
    for (int i = 0; i < layout.FiringPositions(); ++i) {
        const int id = layout.Number(SlotId::Firing(i));
        const int lv = Prefs::GetBoxWeaponLevel(id);
        if (lv == 0) continue;
        const auto it = table.find(lv);
        if (it == table.end()) {
            engine::log::Error().error(
                "firing position {}: ZuanShiGouMai has no row for weapon level {}; it earns "
                "nothing here",
                id, lv);
            continue;
        }
        total = total + GoldPerSecond(it->second);
    }
    return total;
}

int RewardBoxLevel(const std::map<int, ZuanShiQiang>& table) {
    const int best = Prefs::UserWeaponLevel();
    const auto it = table.find(best);
    if (it == table.end()) {
        engine::log::Error().error(
            "reward boxes: ZuanShiQiang has no row for best weapon level {}; boxes of level 1",
            best);
        return 1;
    }
    // A JinBi of 5 gives level 4; a JinBi of 1 would give 0 and is raised to 1.
    return std::max(it->second.JinBi - 1, 1);
}

void PayFourBoxes(const std::map<int, ZuanShiQiang>& table) {
    CombineController* board = CombineController::instance.Get();
    if (!board) {
        engine::log::Error().error("reward boxes: no board to drop them on");
        return;
    }
    const int lv = RewardBoxLevel(table);
    for (int i = 0; i < 4; ++i) board->CreateBox(lv, 2);
}

bool TakeDiamonds(int price) {
    // A balance equal to the price is enough: 5 diamonds pay a price of 5 and leave 0.
    if (Prefs::UserZS() < price) {
        if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Store();
        return false;
    }
    if (CommonManager* common = CommonManager::instance.Get())
        common->AddMoneyZS(-price);
    else
        Prefs::SetUserZS(Prefs::UserZS() - price);
    return true;
}

void ShowRewardAdvert(const std::string& page, std::function<void()> reward) {
    if (ServicesManager* ads = ServicesManager::instance.Get())
        ads->ShowRewardedAd(page, std::move(reward), {});
}

void RewardTip(const std::string& title, const std::string& sprite, const std::string& content) {
    if (CommonManager* common = CommonManager::instance.Get())
        common->CreateTips1(title, sprite, content);
}

}  // namespace vantrel
