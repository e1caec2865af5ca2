#pragma once
// What releasing the dragged weapon over a slot would do, by the board's drop rules and the
// tutorial's one allowed target, so the slot under the pointer can light up before the drop.
#include <string>

namespace vantrel {

class WeaponsPlatform;

enum class DropTake { None, Move, Swap, Merge };

// The text the name of the one slot that takes a drop in tutorial step 1 or 2 carries: merge
// slot 3, then the first firing position. Empty for any other step.
std::string GuideTargetName(int guideStep);

// `guideStep` is the saved tutorial step: in steps 1 and 2 only the slot of
// GuideTargetName takes a drop.
DropTake PreviewDrop(const WeaponsPlatform& sel, const WeaponsPlatform& goal, int guideStep);

}  // namespace vantrel
