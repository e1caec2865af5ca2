/*
 * Runs the store panel's diamond gifts: one taken directly, one paid per advert, and one earned by
 * a number of adverts. Progress lives in Prefs, so Start() can restore the buttons and the count
 * when the panel is opened again. An advert may finish after the panel has closed, so its
 * callbacks pay or count without relying on the panel.
 */
#include "game/ui/StoreSprite.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/Prefs.h"
#include "game/services/ServicesManager.h"
#include "game/ui/CommonManager.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/StorePanelParts.h"

namespace vantrel {

namespace {

void PayDiamonds(int amount) {
    if (CommonManager* common = CommonManager::instance.Get()) common->AddMoneyZSEffect(amount);
}

}  // namespace

std::string StoreGiftCountText(int count) {
    return std::to_string(count) + "/" + std::to_string(StoreSprite::kAdvertsForGift);
}

void StoreSprite::Awake() {
    using storepanels::Wire;
    const engine::Ref<StoreSprite> self(this);
    // Wire() takes handlers without arguments, but FREE and FREE2 need the clicked object in order
    // to hide it. Both handles are resolved at the click, so a panel that is gone is not called.
    auto passObject = [self](const engine::ObjectRef& target,
                             void (StoreSprite::*fn)(engine::GameObject*)) {
        engine::ui::Button* b = storepanels::ButtonOn(target.Get()).Get();
        if (!b) return;
        b->onClick.AddListener([self, target, fn] {
            if (StoreSprite* panel = self.Get()) (panel->*fn)(target.Get());
        });
    };
    passObject(free, &StoreSprite::FREE);
    passObject(free2, &StoreSprite::FREE2);
    Wire(ads, this, &StoreSprite::ADSZS);
    Wire(ads2, this, &StoreSprite::ADSZS2);
    Wire(closeButton, this, &StoreSprite::CloseWindows);
}

void StoreSprite::Start() {
    storepanels::SetShown(free.Get(), Prefs::FreeGetZS() == 0);
    const int count = Prefs::FreeGetZSADSNum();
    storepanels::SetShown(free2.Get(), count >= kAdvertsForGift);
    // The saved count, so a player coming back sees how far the gift has got.
    ShowCount(count);
    storepanels::PopIn(bg.Get());
}

void StoreSprite::FREE(engine::GameObject* obj) {
    // Stored before paying, so a reopened panel no longer shows this gift.
    Prefs::SetFreeGetZS(1);
    storepanels::SetShown(obj, false);
    PayDiamonds(kFreeZS);
}

void StoreSprite::ADSZS() {
    ServicesManager* service = ServicesManager::instance.Get();
    if (!service) return;
    service->ShowRewardedAd(
        "StoreFree", [] { PayDiamonds(kAdvertZS); }, nullptr);
}

void StoreSprite::ADSZS2() {
    ServicesManager* service = ServicesManager::instance.Get();
    if (!service) return;
    // Held as a handle because the panel may be closed while the advert plays; CountGiftAdvert()
    // then receives null.
    const engine::Ref<StoreSprite> self(this);
    service->ShowRewardedAd(
        "StoreFree2", [self] { CountGiftAdvert(self.Get()); }, nullptr);
}

void StoreSprite::CountGiftAdvert(StoreSprite* panel) {
    const int count = Prefs::FreeGetZSADSNum() + 1;
    // Saved before the panel is looked at, so an advert watched to its end counts even if the
    // store has closed.
    Prefs::SetFreeGetZSADSNum(count);
    if (!panel) return;
    panel->ShowCount(count);
    // The count can pass the threshold while the gift is left unclaimed, hence >= and not ==.
    if (count >= kAdvertsForGift) storepanels::SetShown(panel->free2.Get(), true);
}

void StoreSprite::FREE2(engine::GameObject* obj) {
    // Starts the next round from zero; adverts counted beyond the threshold are not carried over.
    Prefs::SetFreeGetZSADSNum(0);
    ShowCount(0);
    storepanels::SetShown(obj, false);
    PayDiamonds(kThreeAdvertZS);
}

void StoreSprite::CloseWindows() {
    // SpritesManager::Store() opens nothing while its handle is filled. Clearing it here lets the
    // store reopen without waiting for the destruction, and the comparison leaves another panel's
    // handle alone.
    if (SpritesManager* panels = SpritesManager::instance.Get();
        panels && panels->store.Get() == &gameObject())
        panels->store = nullptr;
    Destroy(&gameObject());
}

void StoreSprite::ShowCount(int count) {
    if (engine::ui::Text* label = num.Get()) label->SetText(StoreGiftCountText(count));
}

}  // namespace vantrel
