/*
 * Works out what the firing line earned while the player was away and pays it once, plain or
 * tripled. Start fixes the amount from the stored login stamp and shows it; Get and AdsGet then
 * pay that same figure through Pay, which closes the panel. Both routes share paid_, so whichever
 * reaches Pay first wins.
 */
#include "game/ui/OfflineRewardsScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLayout.h"
#include "game/core/GameFunc.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/ui/CommonManager.h"
#include "game/ui/RewardPanelParts.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <chrono>

namespace vantrel {

namespace {
// At the cap of 1200 minutes this comes to 3600 seconds, so the longest absence earns one hour of
// output.
constexpr float kSecondsPerMinute = 3.0f;  // of output, per minute away
constexpr float kAdvertTimes = 3.0f;
}  // namespace

void OfflineRewardsScript::Awake() {
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    const engine::Ref<OfflineRewardsScript> self(this);
    auto wire = [&self](const engine::Ref<engine::ui::Button>& button,
                        void (OfflineRewardsScript::*fn)()) {
        if (engine::ui::Button* b = button.Get())
            b->onClick.AddListener([self, fn] {
                if (OfflineRewardsScript* panel = self.Get()) (panel->*fn)();
            });
    };
    wire(getButton, &OfflineRewardsScript::Get);
    wire(adsButton, &OfflineRewardsScript::AdsGet);
}

void OfflineRewardsScript::Start() {
    // The old stamp must be read before the next line overwrites it, otherwise the time away would
    // come out as almost nothing.
    goldCount = OfflineAmount(*zuanShiGouMai, MinutesAway(Prefs::OldLoginTime()));
    Prefs::SetOldLoginTime(GameFunc::NowTicks());
    if (engine::ui::Text* label = jb.Get()) label->SetText(goldCount.ToShowString());
    PopIn(window.Get());
}

double OfflineRewardsScript::MinutesAway(int64_t oldLoginTicks) {
    // A stamp in the future: the clock was set back, and no time away has passed.
    if (oldLoginTicks > GameFunc::NowTicks()) return 0.0;
    // Fractions are kept: 90 seconds away count as 1.5 minutes. An absence of 30 hours is 1800
    // minutes and is cut to 1200 below.
    const std::chrono::duration<double, std::ratio<60>> away =
        GameFunc::CoutTimeNumber(oldLoginTicks);
    return std::min(away.count(), kMaxMinutes);
}

GoldCount OfflineRewardsScript::OfflineAmount(const std::map<int, ZuanShiGouMai>& table,
                                              double minutes) {
    GoldCount total(0.0f, 0);
    const BoardLayout layout = BoardLayout::Current();
    for (int i = 0; i < layout.FiringPositions(); ++i) {
        const int id = layout.Number(SlotId::Firing(i));
        const int lv = Prefs::GetBoxWeaponLevel(id);
        // Level 0 earns nothing and is no error, unlike a level that the table lacks, which is
        // logged and skipped so that the other positions still count.
        if (lv == 0) continue;
        const auto it = table.find(lv);
        if (it == table.end()) {
            engine::log::Error().error(
                "offline earnings: ZuanShiGouMai has no row for weapon level {} on position {}", lv,
                id);
            continue;
        }
        const GoldCount perSecond = GoldPerSecond(it->second);
        // A weapon making 10 gold per second earns 10 x 3 x 60 = 1800 for an hour away.
        total = total + perSecond * kSecondsPerMinute * minutes;
    }
    return total;
}

void OfflineRewardsScript::Get() {
    if (paid_ || gameObject().destroyRequested()) return;
    Pay(goldCount);
    // Only the plain route shows this advert; a player who chose AdsGet has already watched one.
    ShowCloseInterstitial();
}

void OfflineRewardsScript::AdsGet() {
    if (paid_ || gameObject().destroyRequested()) return;
    const engine::Ref<OfflineRewardsScript> self(this);
    ShowRewardAdvert("OfflineRewards", [self] {
        // The amount is read from the panel when the advert answers; 1800 gold becomes 5400.
        if (OfflineRewardsScript* panel = self.Get()) panel->Pay(panel->goldCount * kAdvertTimes);
    });
}

void OfflineRewardsScript::Pay(const GoldCount& amount) {
    // Repeats the callers' check, because the player may collect the plain amount while the advert
    // is still pending.
    if (paid_ || gameObject().destroyRequested()) return;
    paid_ = true;
    if (CommonManager* common = CommonManager::instance.Get())
        common->AddMoneyJBEffect(amount, glm::vec3(0.0f));
    else
        engine::log::Error().error("offline earnings: no currency counters; {} not paid",
                                   amount.ToShowString());
    Destroy(&gameObject());
}

}  // namespace vantrel
