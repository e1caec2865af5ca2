// The board controller: the board kept in the store and put back.
#include "game/board/CombineController.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/data/Prefs.h"

namespace vantrel {

engine::Routine CombineController::RestoreBoard() {
    co_await engine::Wait(0.2f);
    for (size_t i = 0; i < playerPlatforms.size(); ++i) {
        const int id = static_cast<int>(i) + 11;
        if (Prefs::GetBoxHaveMan(id) == 1)
            if (PlayerPlatform* pp = playerPlatforms[i].Get())
                pp->CreatePlayer(static_cast<int>(i));
        co_await engine::NextFrame();
    }
    for (size_t i = 0; i < weaponsPlatforms.size(); ++i) {
        const int lv = Prefs::GetBoxWeaponLevel(static_cast<int>(i) + 1);
        if (lv != 0)
            if (WeaponsPlatform* wp = weaponsPlatforms[i].Get()) wp->RestoreWeapon(lv);
        co_await engine::NextFrame();
    }
    const int guide = Prefs::Guide();
    // Step 1 goes on only with a weapon here to drag: the start hint can be tapped before the
    // board is restored, and a game can be left in the middle of the step.
    if (guide <= 1 && weaponsPlatforms.size() > 1)
        if (WeaponsPlatform* second = weaponsPlatforms[1].Get(); second && !second->HoldsWeapon())
            second->CreateWeapon(1);
    if (guide >= 0 && guide <= 2)
        EventManager::Instance().DispatchEvent(EventConfig::SetSpawnMonster, std::any(false));
    boardRestored_ = true;
}

CombineController::BoardLevels CombineController::BoardNow() const {
    BoardLevels levels;
    levels.fill(-1);
    for (size_t i = 0; i < weaponsPlatforms.size() && i < 10; ++i)
        if (const WeaponsPlatform* wp = weaponsPlatforms[i].Get()) levels[i] = wp->SavedLevel();
    for (size_t i = 0; i < playerPlatforms.size() && i < 7; ++i)
        if (const PlayerPlatform* pp = playerPlatforms[i].Get(); pp && !pp->isCreate)
            levels[10 + i] = pp->SavedLevel();
    return levels;
}

void CombineController::UpdateBoxWeaponState() {
    // Until the restore has put the saved weapons back, the board is not what to save.
    if (!boardRestored_) return;
    const BoardLevels levels = BoardNow();
    // One commit: a kill halfway must not leave a merge's two slots half written.
    engine::StoreBatch batch(world().store());
    for (size_t i = 0; i < kSlots; ++i)
        if (levels[i] >= 0) Prefs::SetBoxWeaponLevel(static_cast<int>(i) + 1, levels[i]);
    savedBoard_ = levels;
}

void CombineController::LateUpdate() {
    // A merge, move, swap, sale, opened box or armed soldier is kept in the frame it happens,
    // once the saved board has been put back (before that the board is still filling up).
    if (boardRestored_ && BoardNow() != savedBoard_) UpdateBoxWeaponState();
}

}  // namespace vantrel
