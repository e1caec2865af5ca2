#pragma once
// The analytics events the board raises, built from the saved state and the board, and sent
// through UrlController::instance when there is one.
#include "game/services/UrlController.h"

#include <vector>

namespace vantrel {

class CombineController;

// The smallest multiple of 5 above `level`.
int LevelLessHan(int level);
// "event_level" for the level number as stored after the result.
FirebaseParams LevelEventParams(int level, bool won);

// Sum of 2^(level-1) over the weapons given, plus 2^(best-1): the board's worth in level-1
// weapons.
double CurGame(const std::vector<int>& weaponLevels, int best);
// Levels of the weapons standing on the merge slots and firing positions.
std::vector<int> BoardWeaponLevels(const CombineController& board);
// "event_WeaponLevel" from the saved best level, gold and diamonds and the board.
FirebaseParams WeaponLevelEventParams(const CombineController& board);

void ReportLevelEnd(int level, bool won);
void ReportWeaponLevel(const CombineController& board);

}  // namespace vantrel
