// The board controller: presses, drags and taps on the slots.
#include "game/board/CombineController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/board/BoardLinks.h"
#include "game/board/BoardUi.h"
#include "game/board/CombineControllerHelpers.h"

namespace vantrel {

using namespace combine_detail;

// Records the slot as the selection that DragSelected and TakeBackDragged later act on, and moves
// its model to the hit point plus kDragLift.
void CombineController::SelectSlot(WeaponsPlatform& slot, glm::vec3 hitPoint) {
    selectTransform = &slot;
    slot.SelectWeapon();
    if (engine::GameObject* model = slot.weapons.Get())
        model->transform().SetPosition(hitPoint + kDragLift);
}

void CombineController::PickUp(WeaponsPlatform& slot, glm::vec3 hitPoint) {
    SelectSlot(slot, hitPoint);
    if (BoardHud* hud = HudOf(world())) hud->SetDelect(true, slot.level);
}

void CombineController::DragSelected() {
    WeaponsPlatform* sel = selectTransform.Get();
    if (!sel) return;
    // When the ray misses the road, the model stays where it last was and the selection is kept.
    if (auto hit = board::PointerRay(world(), board::kRoadMask))
        if (engine::GameObject* model = sel->weapons.Get())
            model->transform().SetPosition(hit->point + kDragLift);
}

void CombineController::TapSlot(WeaponsPlatform& slot, glm::vec3 hitPoint) {
    // Handled first, so an equipped slot never reaches the locked-position or box branches.
    if (slot.isEquip) {
        if (slot.HoldsWeapon()) PickUp(slot, hitPoint);
        return;
    }
    if (IsBoughtPosition(slot)) {
        TapLockedPosition(slot.nameId);
        return;
    }
    if (slot.box) {
        // Below a best weapon level of 8 a box is simply released, and the free upgrade is not
        // considered.
        const int best = HighestWeaponLevel();
        if (best < 8) {
            slot.ReleaseBox();
            return;
        }
        // Stays 0 without a table or a row for the best level, which leaves only slots below level
        // 1 eligible. With ADS at 3, levels up to 3 qualify.
        int ads = 0;
        if (zuanShiQiang)
            if (auto it = zuanShiQiang->find(best); it != zuanShiQiang->end()) ads = it->second.ADS;
        // A red box opens its own panel: the due free upgrade waits for an ordinary box.
        if (slot.boxLv != 5 && freeUpGradeTime > kFreeUpgradeEverySec && slot.level < ads + 1) {
            // The timer restarts only when the upgrade is used, so one that is due survives boxes
            // that don't qualify.
            freeUpGradeTime = 0.0f;
            slot.AutoUpBox();
        } else {
            slot.ReleaseBox();
        }
        return;
    }
    if (slot.HoldsWeapon()) PickUp(slot, hitPoint);
}

void CombineController::TakeBackDragged() {
    // The weapon goes back before the selection is cleared, as the selection is the only route to
    // its slot here. The reset also runs when the slot no longer resolves.
    if (WeaponsPlatform* sel = selectTransform.Get()) sel->ReturnWeapon();
    selectTransform.Reset();
}

}  // namespace vantrel
