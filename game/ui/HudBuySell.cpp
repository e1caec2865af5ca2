// The HUD: buying a weapon, the sell area, and gold from an advert.
#include "game/ui/GameSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/board/AdvertRest.h"
#include "game/board/CombineController.h"
#include "game/board/WeaponsPlatform.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/services/AudioManager.h"
#include "game/services/GameStats.h"
#include "game/services/ServicesManager.h"
#include "game/ui/CommonManager.h"
#include "game/ui/FloatingNumbers.h"
#include "game/ui/SaleUndo.h"
#include "game/ui/UiLookup.h"

#include <charconv>

namespace vantrel {
namespace {

constexpr float kAdvertWaitSec = 15.0f;  // the advert for gold comes back if it never paid

// Without a board the line counts as earning nothing.
GoldCount LineOutput() {
    const CombineController* board = CombineController::instance.Get();
    return board ? board->LineOutput() : GoldCount(0.0f, 0);
}

}  // namespace

// The level comes from the label on the buy button, not from a separate field. All the checks
// (space, counters, a valid level, enough gold) come before the first change, so a refused
// purchase costs nothing and leaves the price alone.
void GameSprite::BuyWeapon(const engine::ui::Text& lvstr) {
    CombineController* board = CombineController::instance.Get();
    if (!board || !board->HaveWeaponPos()) {
        engine::ui::ShowToast(world(), "Not enough space!", 1.5f);
        return;
    }
    CommonManager* common = CommonManager::instance.Get();
    if (!common) {
        engine::log::Error().error("GameSprite: buying needs the currency counters");
        return;
    }
    const std::string& text = lvstr.text();
    int lv = 0;
    // The whole text has to be a number: "12" passes, while "12a" stops short of the end and an
    // empty label yields an error code. The table lookup then rejects levels that are not on sale,
    // which also makes the later at(lv) certain to succeed.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), lv);
    if (ec != std::errc() || end != text.data() + text.size() || !zuanShiGouMai ||
        !zuanShiGouMai->count(lv)) {
        engine::log::Error().error("GameSprite: the buy button holds no weapon level ('{}')", text);
        return;
    }
    // Held as a copy from before the next price is stored, so the charge and the floating number
    // both use the price this purchase was checked against.
    const GoldCount price = CurrentPrice(lv);
    // The buy button stays pressable while the advert offer is shown, so the gold is
    // checked here: a purchase never takes the gold below zero.
    if (!Prefs::UserJB().CompareGoldCount(price)) {
        UpdataLevelWeapon();
        return;
    }
    if (AudioManager* audio = AudioManager::Existing()) audio->Play("buttonan");
    Prefs::SetWeaponGold(lv, PriceAfterPurchase(zuanShiGouMai->at(lv), price), true);
    common->SubMoneyJB(price);
    board->CreateBox(lv, 2);
    if (FloatingNumbers* floats = FloatingNumbers::instance.Get(); floats && buy)
        floats->ShowOverWidget(FloatingNumbers::Signed('-', price), FloatingNumbers::kCost,
                               buy->gameObject(), {0.0f, 80.0f});
}

// Also fixes what the sale will pay: goldCountWeapon set here is what DeestoryWeapon credits. It
// is rewritten on hiding too, so lv counts in both cases and the last call before a sale decides
// the amount.
void GameSprite::SetDelect(bool isShow, int lv) {
    ui::SetActive(delect, isShow);
    goldCountWeapon = SalePrice(lv);
    ui::SetChildText(delect.Get(), "num", goldCountWeapon.ToShowString(stringBuilder));
}

// Adds the area's local position to its parent's, going one level up and ignoring the parent's
// scale and rotation: (100, 50) under (0, -400) gives (100, -350). Without a sell area it is the
// origin.
glm::vec3 GameSprite::SellPoint() const {
    engine::GameObject* area = delect.Get();
    if (!area) return glm::vec3(0.0f);
    glm::vec3 p = area->transform().localPosition();
    if (engine::GameObject* parent = area->transform().parent())
        p += parent->transform().localPosition();
    return p;
}

void GameSprite::DeestoryWeapon(WeaponsPlatform& weaponsPlatform) {
    // Read before the weapon is recycled, so the undo gets the level that was sold whatever
    // recycling does to the slot.
    const int soldLevel = weaponsPlatform.level;
    weaponsPlatform.RecycleWeapon();
    GameStats::Count(Stat::WeaponsSold);
    // One record shared by the coin flight and the undo, so both refer to the same payment; shared
    // ownership keeps it alive until the later of them lets go.
    auto credit = std::make_shared<GoldCredit>();
    if (CommonManager* common = CommonManager::instance.Get())
        common->AddMoneyJBEffect(goldCountWeapon, SellPoint(), credit);
    // The sale is paid with the multiplier running when its coins arrive; this is the same
    // amount unless a multiplier starts or ends within that second.
    if (FloatingNumbers* floats = FloatingNumbers::instance.Get())
        if (engine::GameObject* area = delect.Get())
            floats->ShowOverWidget(
                FloatingNumbers::Signed('+', goldCountWeapon * static_cast<float>(JBMultiple)),
                FloatingNumbers::kGain, *area, {0.0f, 90.0f});
    if (SaleUndo* undo = SaleUndo::instance.Get())
        undo->Sold(weaponsPlatform.nameId, soldLevel, std::move(credit));
}

// BuyWeaponAdsType is 2 while the offer is open and 0 while it waits. It drops to 0 before the
// advert is requested, so a second press returns at once.
void GameSprite::AdsBuyWeaponJB() {
    ServicesManager* ads = ServicesManager::instance.Get();
    if (!ads || BuyWeaponAdsType != 2) return;
    BuyWeaponAdsType = 0;
    // Scheduled ahead of the request, so that even a callback that runs immediately finds this
    // timer to cancel.
    Invoke("ResatAdsBuyWeapon", kAdvertWaitSec, [this] { ResatAdsBuyWeapon(); });
    // The callbacks can outlive the HUD, so they hold a reference and look it up again instead of
    // using this.
    const engine::Ref<GameSprite> self(this);
    ads->ShowAdmobRewarded(
        "AdsBuyWeaponJB",
        [self] {
            GameSprite* hud = self.Get();
            if (!hud) return;
            if (CommonManager* common = CommonManager::instance.Get())
                common->AddMoneyJBEffect(hud->adsAddJinbi * 2.0f, hud->SellPoint());
            // Paid: the offer rests before it comes back.
            hud->CancelInvoke("ResatAdsBuyWeapon");
            // Replaces the fallback wait with a rest worked out from the reward and the line's
            // output. Without the cancel above, the fallback could reopen the offer before that
            // rest is over.
            hud->Invoke("ResatAdsBuyWeapon",
                        advert_rest::RestSec(hud->adsAddJinbi * 2.0f, LineOutput(), kAdvertWaitSec),
                        [hud] { hud->ResatAdsBuyWeapon(); });
            hud->UpdataLevelWeapon();
        },
        // No advert came: the offer stays open, with no wait.
        [self] {
            GameSprite* hud = self.Get();
            if (!hud) return;
            hud->CancelInvoke("ResatAdsBuyWeapon");
            hud->BuyWeaponAdsType = 2;
            hud->UpdataLevelWeapon();
        });
    // With the type at 0 this redraw takes the offer off the screen; a timer or the failure
    // callback brings it back.
    UpdataLevelWeapon();
}

void GameSprite::ResatAdsBuyWeapon() {
    BuyWeaponAdsType = 2;
    UpdataLevelWeapon();
}

}  // namespace vantrel
