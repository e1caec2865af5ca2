/*
 * Offers one weapon for sale and carries the deal through. InitData ties the panel to a slot and
 * works out price, icon and label from the weapon's level; the sell button then recycles the
 * weapon and pays that same price. InitData reads the tables and atlas loaded in Awake, so it has
 * to be called after Awake.
 */
#include "game/ui/RecoverSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/board/WeaponsPlatform.h"
#include "game/data/GameAllData.h"
#include "game/data/WeaponGold.h"
#include "game/ui/CommonManager.h"
#include "game/ui/WeaponPanelParts.h"

namespace vantrel {

namespace {}

void RecoverSprite::Awake() {
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
    SpritesAtlas = LoadAtlas("Sprites");
    SpritesWuqi = LoadAtlas("SpritesWuqi");
    const engine::Ref<RecoverSprite> self(this);
    if (engine::ui::Button* b = sellButton.Get())
        b->onClick.AddListener([self] {
            if (RecoverSprite* panel = self.Get()) panel->DeestoryWeapon();
        });
    if (engine::ui::Button* b = closeButton.Get())
        b->onClick.AddListener([self] {
            if (RecoverSprite* panel = self.Get()) panel->CloseWindows();
        });
}

void RecoverSprite::Start() {
    PopIn(window.Get());
}

void RecoverSprite::InitData(WeaponsPlatform& _selectTransform) {
    selectTransform = engine::Ref<WeaponsPlatform>(&_selectTransform);
    const ZuanShiGouMai* row = WeaponRow(zuanShiGouMai, _selectTransform.level, "sale panel");
    // Without a row for this level the slot stays chosen, but price, icon and label keep their
    // earlier values.
    if (!row) return;
    goldCount = SalePrice(*row);
    ShowWeaponIcon(icon.Get(), SpritesWuqi.get(), *row);
    if (engine::ui::Text* label = number.Get()) label->SetText(goldCount.ToShowString());
}

void RecoverSprite::DeestoryWeapon() {
    if (gameObject().destroyRequested()) return;  // already sold this frame
    // The slot is held by handle and may be gone by now; the panel then closes without a sale.
    WeaponsPlatform* slot = selectTransform.Get();
    // Only a weapon still standing on the slot is paid for.
    if (slot && slot->HoldsWeapon()) {
        slot->RecycleWeapon();
        if (CommonManager* common = CommonManager::instance.Get())
            common->AddMoneyJB(goldCount, true);
        else
            engine::log::Error().error("sale panel: paying needs the currency counters");
    }
    Destroy(&gameObject());
}

void RecoverSprite::CloseWindows() {
    Destroy(&gameObject());
    // Only this way out asks for the advert; a sale closes the panel without it.
    ShowCloseInterstitial();
}

}  // namespace vantrel
