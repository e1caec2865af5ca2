/*
 * Builds the parameter lists for two analytics events and uploads them. The builders only return
 * data and the two Report functions do the sending, so a payload can be made without a live
 * UrlController. The weapon event joins two sources: the platforms supply the weapon levels
 * standing now, Prefs the best level, gold and diamonds.
 */
#include "game/services/GameReports.h"

#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/data/Prefs.h"

#include <cmath>

namespace vantrel {

int LevelLessHan(int level) {
    // Level 7 gives 7 - 2 + 5 = 10; a multiple of 5 moves on to the next, so 10 gives 15.
    return level - level % 5 + 5;
}

FirebaseParams LevelEventParams(int level, bool won) {
    return {{"level_name", level},
            {"level_less_han", LevelLessHan(level)},
            {"level_state", won ? 1 : 0}};
}

double CurGame(const std::vector<int>& weaponLevels, int best) {
    // Weapons of levels 1, 1 and 3 with best 4 give 8 + 1 + 1 + 4 = 14.
    double sum = std::ldexp(1.0, best - 1);
    for (int level : weaponLevels) sum += std::ldexp(1.0, level - 1);
    return sum;
}

std::vector<int> BoardWeaponLevels(const CombineController& board) {
    std::vector<int> levels;
    for (const auto& ref : board.weaponsPlatforms)
        if (const WeaponsPlatform* wp = ref.Get(); wp && wp->HoldsWeapon())
            levels.push_back(wp->level);
    for (const auto& ref : board.playerPlatforms)
        if (const PlayerPlatform* pp = ref.Get(); pp && pp->HoldsWeapon())
            levels.push_back(pp->level);
    return levels;
}

FirebaseParams WeaponLevelEventParams(const CombineController& board) {
    const int best = Prefs::UserWeaponLevel();
    return {{"level_name", best},
            {"cur_gold", Prefs::UserJB().ToShowString()},
            {"cur_diamond", std::to_string(Prefs::UserZS())},
            {"cur_game", CurGame(BoardWeaponLevels(board), best)}};
}

void ReportLevelEnd(int level, bool won) {
    // With no live controller the event is dropped, not queued.
    if (UrlController* url = UrlController::instance.Get())
        url->UploadFirebase("event_level", LevelEventParams(level, won));
}

void ReportWeaponLevel(const CombineController& board) {
    if (UrlController* url = UrlController::instance.Get())
        url->UploadFirebase("event_WeaponLevel", WeaponLevelEventParams(board));
}

}  // namespace vantrel
