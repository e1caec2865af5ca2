// The board controller: the board kept in the store and put back.
#include "game/board/CombineController.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "game/board/BoardSlots.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/data/Prefs.h"

namespace vantrel {

engine::Routine CombineController::RestoreBoard() {
    co_await engine::Wait(0.2f);
    // The layout is asked again after every wait: the frames in between may replace the tables.
    for (int i = 0; i < static_cast<int>(playerPlatforms.size()); ++i) {
        if (Prefs::GetBoxHaveMan(BoardLayout::Current().Number(SlotId::Firing(i))) == 1)
            if (PlayerPlatform* pp = PositionAt(*this, i)) pp->CreatePlayer(i);
        co_await engine::NextFrame();
    }
    for (int i = 0; i < static_cast<int>(weaponsPlatforms.size()); ++i) {
        const int lv = Prefs::GetBoxWeaponLevel(BoardLayout::Current().Number(SlotId::Merge(i)));
        if (lv != 0)
            if (WeaponsPlatform* wp = SlotAt(*this, SlotId::Merge(i))) wp->RestoreWeapon(lv);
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

void CombineController::BoardNow(BoardLevels& levels) const {
    const BoardLayout layout = BoardLayout::Current();
    levels.assign(static_cast<size_t>(layout.Slots()), -1);
    auto at = [&](SlotId id) -> int& { return levels[static_cast<size_t>(layout.Number(id) - 1)]; };
    for (int i = 0; i < layout.MergeSlots(); ++i)
        if (const WeaponsPlatform* wp = SlotAt(*this, SlotId::Merge(i)))
            at(SlotId::Merge(i)) = wp->SavedLevel();
    for (int i = 0; i < layout.FiringPositions(); ++i)
        if (const PlayerPlatform* pp = PositionAt(*this, i); pp && !pp->isCreate)
            at(SlotId::Firing(i)) = pp->SavedLevel();
}

void CombineController::UpdateBoxWeaponState() {
    // Until the restore has put the saved weapons back, the board is not what to save.
    if (!boardRestored_) return;
    BoardNow(nowBoard_);
    // One commit: a kill halfway must not leave a merge's two slots half written.
    engine::StoreBatch batch(world().store());
    for (size_t i = 0; i < nowBoard_.size(); ++i)
        if (nowBoard_[i] >= 0) Prefs::SetBoxWeaponLevel(static_cast<int>(i) + 1, nowBoard_[i]);
    savedBoard_ = nowBoard_;
}

void CombineController::LateUpdate() {
    // A merge, move, swap, sale, opened box or armed soldier is kept in the frame it happens,
    // once the saved board has been put back (before that the board is still filling up).
    if (!boardRestored_) return;
    BoardNow(nowBoard_);
    if (nowBoard_ != savedBoard_) UpdateBoxWeaponState();
}

}  // namespace vantrel
