#pragma once
// What releasing the dragged weapon over a slot would do, by the board's drop rules and the
// tutorial's one allowed target, so the slot under the pointer can light up before the drop.
namespace vantrel {

class WeaponsPlatform;

enum class DropTake { None, Move, Swap, Merge };

// `guideStep` is the saved tutorial step: in steps 1 and 2 only slot "3", then slot "11",
// takes a drop.
DropTake PreviewDrop(const WeaponsPlatform& sel, const WeaponsPlatform& goal, int guideStep);

}  // namespace vantrel
