/*
 * Predicts the result of a drop without changing the board. Its tests follow those of
 * CombineController::CombineWeapons, so a rule changed there must change here too, or the glow
 * would promise a drop that is refused.
 */
#include "game/board/DropPreview.h"

#include "engine/core/GameObject.h"
#include "game/board/BoardLayout.h"
#include "game/board/WeaponsPlatform.h"

namespace vantrel {

std::string GuideTargetName(int guideStep) {
    if (guideStep == 1) return "3";
    if (guideStep == 2) return std::to_string(BoardLayout::Current().Number(SlotId::Firing(0)));
    return {};
}

DropTake PreviewDrop(const WeaponsPlatform& sel, const WeaponsPlatform& goal, int guideStep) {
    // The tutorial resolves a drop only on the slot whose name carries its target number.
    const std::string guideTarget = GuideTargetName(guideStep);
    if (!guideTarget.empty() && goal.gameObject().name().find(guideTarget) == std::string::npos)
        return DropTake::None;
    if (&goal == &sel || !goal.isEquip) return DropTake::None;
    if (!goal.HoldsWeapon()) return DropTake::Move;
    // Two level 30 weapons do not merge, while 30 dropped on 29 is a swap.
    if (goal.level == sel.level) return goal.level >= 30 ? DropTake::None : DropTake::Merge;
    return DropTake::Swap;
}

}  // namespace vantrel
