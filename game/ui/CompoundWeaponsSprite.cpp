/*
 * Fills and runs a panel that announces a weapon level. Awake caches the config tables, atlases
 * and level and wires the button; Start draws the previous and new weapons from those tables;
 * GetWeapon unlocks a position if there is one and destroys the panel. Start dereferences the
 * tables without a check, so Awake has to come first.
 */
#include "game/ui/CompoundWeaponsSprite.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLayout.h"
#include "game/board/CombineController.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/services/AudioManager.h"
#include "game/ui/WeaponPanelParts.h"

namespace vantrel {

int CompoundWeaponsSprite::UnlockedPosition(int weaponLevel) {
    const BoardLayout layout = BoardLayout::Current();
    const std::optional<SlotId> opened = layout.OpenedAtWeaponLevel(weaponLevel);
    return opened ? layout.Number(*opened) : 0;
}

void CompoundWeaponsSprite::Awake() {
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
    SpritesAtlas = LoadAtlas("Sprites");
    SpritesWuqi = LoadAtlas("SpritesWuqi");
    // The board raises the best level right before opening; a button pressed before the first
    // frame must already know it.
    lvNumber = Prefs::UserWeaponLevel();
    // The listener keeps a Ref instead of a raw pointer, so a click after the panel is gone finds
    // null and does nothing.
    const engine::Ref<CompoundWeaponsSprite> self(this);
    if (engine::ui::Button* b = getButton.Get())
        b->onClick.AddListener([self] {
            if (CompoundWeaponsSprite* panel = self.Get()) panel->GetWeapon();
        });
}

void CompoundWeaponsSprite::Start() {
    if (AudioManager* audio = AudioManager::Existing()) audio->Play("compoundW");
    PopIn(window.Get());
    lvNumber = Prefs::UserWeaponLevel();
    // Both old icons show the level just below: at lvNumber 5 each draws row 4. The count check
    // comes first because at() throws on a missing key.
    if (const ZuanShiGouMai* last =
            zuanShiGouMai->count(lvNumber - 1) ? &zuanShiGouMai->at(lvNumber - 1) : nullptr) {
        ShowWeaponIcon(lastIcon1.Get(), SpritesWuqi.get(), *last);
        ShowWeaponIcon(lastIcon2.Get(), SpritesWuqi.get(), *last);
    }
    // Without a row the weapon is left undrawn, but the button still works because GetWeapon needs
    // only lvNumber.
    const ZuanShiGouMai* row = WeaponRow(zuanShiGouMai, lvNumber, "new-weapon panel");
    if (!row) return;
    gameObject().SetName(std::to_string(row->ZuanShiLv));
    ShowWeapon({icon.Get(), nameText.Get(), lv.Get(), atkJD.Get(), spdJD.Get()}, SpritesWuqi.get(),
               *row);
}

void CompoundWeaponsSprite::GetWeapon() {
    if (const int idx = UnlockedPosition(lvNumber); idx != 0)
        if (CombineController* board = CombineController::instance.Get()) board->UnlockManBox(idx);
    Destroy(&gameObject());
}

}  // namespace vantrel
