// The board controller: what a weapon dropped on a slot does.
#include "game/board/CombineController.h"

#include "engine/core/World.h"
#include "game/board/BoardLinks.h"
#include "game/board/CombineControllerHelpers.h"

namespace vantrel {

using namespace combine_detail;

// Takes the dragged weapon from selectTransform and leaves it set; clearing it is up to the
// caller.
void CombineController::CombineWeapons(WeaponsPlatform& goal) {
    WeaponsPlatform* sel = selectTransform.Get();
    if (!sel) return;
    if (&goal == sel || !goal.isEquip) {
        sel->ReturnWeapon();
    } else if (!goal.HoldsWeapon()) {
        goal.DownWeapon(*sel);
    } else if (goal.level == sel->level) {
        if (goal.level >= 30)
            sel->ReturnWeapon();
        else
            goal.CombineWeapons(*sel);
    } else {
        // The dragged pair is saved first, because the first swap hands sel the goal's weapon.
        // With level 3 dropped on level 5, sel gets 5 and goal gets the saved 3.
        engine::ObjectRef m = sel->weapons;
        const int l = sel->level;
        sel->SwopWeapons(goal.weapons, goal.level);
        goal.SwopWeapons(m, l);
    }
}

void CombineController::ReleaseSelected() {
    WeaponsPlatform* sel = selectTransform.Get();
    selectTransform.Reset();
    if (!sel) return;
    auto hit = board::PointerRay(world(), board::kCombineMask);
    WeaponsPlatform* goal = hit ? SlotOf(*hit) : nullptr;
    if (goal) {
        // The selection is put back because CombineWeapons would return at once without it, then
        // cleared again so that no weapon stays selected after a release.
        selectTransform = sel;
        CombineWeapons(*goal);
        selectTransform.Reset();
    } else {
        sel->ReturnWeapon();
    }
}

}  // namespace vantrel
