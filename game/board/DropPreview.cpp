#include "game/board/DropPreview.h"

#include "engine/core/GameObject.h"
#include "game/board/WeaponsPlatform.h"

namespace vantrel {

DropTake PreviewDrop(const WeaponsPlatform& sel, const WeaponsPlatform& goal, int guideStep) {
    // The tutorial resolves a drop only on the slot whose name carries its target number.
    const char* guideTarget = guideStep == 1 ? "3" : guideStep == 2 ? "11" : nullptr;
    if (guideTarget && goal.gameObject().name().find(guideTarget) == std::string::npos)
        return DropTake::None;
    if (&goal == &sel || !goal.isEquip) return DropTake::None;
    if (!goal.HoldsWeapon()) return DropTake::Move;
    if (goal.level == sel.level) return goal.level >= 30 ? DropTake::None : DropTake::Merge;
    return DropTake::Swap;
}

}  // namespace vantrel
