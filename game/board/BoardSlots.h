#pragma once
// The board's slot components reached by layout id or slot number.
#include "game/board/BoardLayout.h"

namespace vantrel {

class CombineController;
class PlayerPlatform;
class WeaponsPlatform;

// Null for an id or number the board does not hold.
WeaponsPlatform* SlotAt(const CombineController& board, SlotId id);
WeaponsPlatform* SlotNumbered(const CombineController& board, const BoardLayout& layout,
                              int number);
PlayerPlatform* PositionAt(const CombineController& board, int firingIndex);

}  // namespace vantrel
