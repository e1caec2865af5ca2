#pragma once
// How long the board's advert rewards rest once one has paid: the advert for gold on the HUD,
// the red box and the free upgrade. Each is worth minutes of the firing line's income, more the
// further the game goes (prices outgrow outputs), so offered as often as the game could show
// them they would let an advert watcher skip the game. A paid reward comes back once the
// firing line has earned kEarningsPerReward times what it was worth: whoever takes every
// advert plays about twice as fast as whoever takes none, at every stage of the game.
#include "game/core/GoldCount.h"

namespace vantrel::advert_rest {

inline constexpr double kEarningsPerReward = 3.0;
inline constexpr float kLongestSec = 3600.0f;  // also the rest while nothing earns

// Game seconds a reward worth `worth` rests on the firing line's output per second, at least
// `shortestSec` (the reward's own interval).
float RestSec(const GoldCount& worth, const GoldCount& incomePerSec, float shortestSec);

}  // namespace vantrel::advert_rest
