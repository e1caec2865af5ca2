/*
 * Offers a choice between two weapon levels and reports the result through one callback. InitData
 * stores the callback, works out both levels and the price, and draws them. Each button then leads
 * to Finish, with upLv after a payment or an advert reward and newLv on closing. InitData
 * dereferences a table pointer that Awake sets, so it must be called after Awake.
 */
#include "game/ui/FreeUpGradeSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/services/ServicesManager.h"
#include "game/ui/CommonManager.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/WeaponPanelParts.h"

namespace vantrel {

namespace {
constexpr double kPriceShare = 0.8;  // the upgrade costs less than buying the weapon
}

void FreeUpGradeSprite::Awake() {
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
    SpritesAtlas = LoadAtlas("Sprites");
    SpritesWuqi = LoadAtlas("SpritesWuqi");
    const engine::Ref<FreeUpGradeSprite> self(this);
    // The outer lambda borrows self only while Awake runs; each listener takes its own copy, which
    // stays valid after Awake returns.
    auto wire = [&self](const engine::Ref<engine::ui::Button>& button,
                        void (FreeUpGradeSprite::*fn)()) {
        if (engine::ui::Button* b = button.Get())
            b->onClick.AddListener([self, fn] {
                if (FreeUpGradeSprite* panel = self.Get()) (panel->*fn)();
            });
    };
    wire(zsButton, &FreeUpGradeSprite::UnlockZS);
    wire(adsButton, &FreeUpGradeSprite::UnlockADS);
    wire(closeButton, &FreeUpGradeSprite::CloseWindows);
}

void FreeUpGradeSprite::Start() {
    PopIn(window.Get());
}

void FreeUpGradeSprite::InitData(int lv, std::function<void(int)> _onUp) {
    OnUp = std::move(_onUp);
    newLv = lv;
    // The two nulls fill the places where the new-weapon panel passes atkJD and spdJD; this panel
    // has no such images.
    if (const ZuanShiGouMai* row = WeaponRow(zuanShiGouMai, newLv, "free-upgrade panel"))
        ShowWeapon({newIcon.Get(), newName.Get(), newLvText.Get(), nullptr, nullptr},
                   SpritesWuqi.get(), *row);
    // Offered: one above the best level an advert buys in the arsenal.
    const int best = Prefs::UserWeaponLevel();
    auto q = zuanShiQiang->find(best);
    if (q == zuanShiQiang->end()) {
        engine::log::Error().error(
            "free-upgrade panel: ZuanShiQiang has no row for best weapon level {}", best);
        // Without a row the offer falls back to the box's own level, so upLv is still set for the
        // lookup below.
        upLv = newLv;
    } else {
        // If the row for the best level has ADS 7, the offer is level 8.
        upLv = q->second.ADS + 1;
    }
    // Reset first, so a missing row cannot leave the price of an earlier call.
    num = 0;
    if (const ZuanShiGouMai* row = WeaponRow(zuanShiGouMai, upLv, "free-upgrade panel")) {
        ShowWeapon({upIcon.Get(), upName.Get(), upLvText.Get(), nullptr, nullptr},
                   SpritesWuqi.get(), *row);
        // The cast drops the fraction: a weapon priced at 9 gives 7.2, so the upgrade costs 7.
        num = static_cast<int>(row->ZuanShGouMai * kPriceShare);
    }
    if (engine::ui::Text* price = zsNum.Get()) price->SetText(std::to_string(num));
}

// The balance and the counters are checked before the charge, so either early return leaves the
// panel open with its callback unused and nothing paid.
void FreeUpGradeSprite::UnlockZS() {
    if (gameObject().destroyRequested()) return;  // already answered this frame
    if (Prefs::UserZS() < num) {
        if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Store();
        return;
    }
    CommonManager* common = CommonManager::instance.Get();
    if (!common) {
        engine::log::Error().error("free-upgrade panel: paying needs the currency counters");
        return;
    }
    common->AddMoneyZS(-num);
    Finish(upLv);
}

void FreeUpGradeSprite::UnlockADS() {
    if (gameObject().destroyRequested()) return;
    ServicesManager* service = ServicesManager::instance.Get();
    if (!service) return;
    const engine::Ref<FreeUpGradeSprite> self(this);
    // The panel is not finished here but in the reward callback, so it stays open while the advert
    // runs.
    service->ShowAdmobRewarded("FreeUpGrade",
                               [self] {
                                   if (FreeUpGradeSprite* panel = self.Get())
                                       panel->Finish(panel->upLv);
                               },
                               {});
}

void FreeUpGradeSprite::CloseWindows() {
    if (gameObject().destroyRequested()) return;
    Finish(newLv);
    ShowCloseInterstitial();
}

void FreeUpGradeSprite::Finish(int level) {
    // Taken out first: the box opens once, however many buttons are pressed this frame.
    std::function<void(int)> onUp = std::move(OnUp);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly for
    // the null test to work on a second call.
    OnUp = nullptr;
    if (onUp) onUp(level);
    Destroy(&gameObject());
}

}  // namespace vantrel
