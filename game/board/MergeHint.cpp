// The board controller: pointing out a pair that can merge.
#include "game/board/CombineController.h"

#include "engine/core/World.h"
#include "game/board/BoardSlots.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"

namespace vantrel {

void CombineController::RunHintTimer() {
    verifyTime += world().time().deltaTime;
    // The timer restarts from zero, so hints come a little more than 6 s of game time apart.
    if (verifyTime > 6.0f) {
        verifyTime = 0.0f;
        VerifyCombine();
    }
}

// Groups the weapons by level and points out two of the first level that has a pair, where first
// means met first in the walk below, not lowest. firstMet keeps that order.
void CombineController::VerifyCombine() {
    dicWeaponCombine.clear();
    std::vector<int> firstMet;
    auto visit = [&](WeaponsPlatform* wp) {
        if (!wp || !wp->isEquip || !wp->HoldsWeapon()) return;
        auto [it, added] = dicWeaponCombine.try_emplace(wp->level);
        if (added) firstMet.push_back(wp->level);
        it->second.emplace_back(wp);
    };
    // The bought positions are extras; the hint leaves them out.
    const BoardLayout layout = BoardLayout::Current();
    // Firing positions are visited before the merge slots, each from the last index down, so
    // levels in the firing line are considered first.
    for (int i = layout.FiringPositions() - 1; i >= 0; --i)
        if (!layout.IsBought(SlotId::Firing(i))) visit(PositionAt(*this, i));
    for (int i = static_cast<int>(weaponsPlatforms.size()) - 1; i >= 0; --i)
        visit(weaponsPlatforms[i].Get());
    for (int lv : firstMet) {
        auto& list = dicWeaponCombine[lv];
        if (list.size() < 2) continue;
        for (int k = 0; k < 2; ++k)
            if (WeaponsPlatform* wp = list[k].Get()) wp->TipsCompound();
        return;
    }
}

}  // namespace vantrel
