// The HUD: the weapon the buy button offers, its price and the advert-for-gold offer beside it.
#include "game/ui/GameSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/ui/UiLookup.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

int GameSprite::OfferedLevel() const {
    return offeredLevel_;
}

GoldCount GameSprite::OfferedPrice() const {
    return CurrentPrice(offeredLevel_);
}

void GameSprite::UpdataLevelWeapon(const std::string& /*eventName*/, const std::any& /*data*/) {
    UpdataLevelWeapon();
}

void GameSprite::UpdataLevelWeapon() {
    if (!zuanShiQiang) return;
    const int best = Prefs::UserWeaponLevel();
    const auto row = zuanShiQiang->find(best);
    if (row == zuanShiQiang->end()) {
        engine::log::Error().error("GameSprite: best weapon level {} is not in ZuanShiQiang", best);
        return;
    }
    const int start = std::max(row->second.JinBi - 1, 1);
    adsAddJinbi = CurrentPrice(start);

    const int window = best < 22 ? 3 : 4;
    const int lowest = std::max(start - window + 1, 1);
    const GoldCount gold = Prefs::UserJB();
    offerDrawnFor_ = gold;
    int offered = lowest;
    for (int lv = start; lv >= lowest; --lv) {
        if (gold.CompareGoldCount(CurrentPrice(lv))) {
            offered = lv;
            break;
        }
    }
    const GoldCount price = CurrentPrice(offered);

    auto showOffer = [&](glm::vec4 colour) {
        if (auto* image = icon.Get(); image && SpritesWuqi) {
            const auto w = zuanShiGouMai->find(offered);
            if (w != zuanShiGouMai->end())
                image->SetSprite(*SpritesWuqi, std::to_string(w->second.TuXiang));
        }
        if (auto* label = num.Get()) {
            label->SetText(price.ToShowString(stringBuilder));
            label->SetColor(colour);
        }
        if (auto* label = weaponlvText.Get()) label->SetText(std::to_string(offered));
        offeredLevel_ = offered;
    };

    // The offer lies beside the buy button, not over it, so the buy button always shows
    // honestly what the gold covers: white and pressable, or the red price of the cheapest
    // level tested.
    const bool affordable = gold.CompareGoldCount(price);
    if (buy) buy->SetInteractable(affordable);
    showOffer(affordable ? kWhite : kRed);
    const bool offerAdvert = !affordable && BuyWeaponAdsType == 2;
    if (adsJinbi) {
        ui::SetActive(&adsJinbi->gameObject(), offerAdvert);
        if (offerAdvert)
            ui::SetChildText(&adsJinbi->gameObject(), "num",
                             (adsAddJinbi * 2.0f).ToShowString(stringBuilder));
    }
}

}  // namespace vantrel
