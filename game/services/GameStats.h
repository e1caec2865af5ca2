#pragma once
// The player's statistics: counted as play goes, kept in the store under "Stat..." keys. Counts
// collect in a per-world cache and reach the store once a second (and when the holder goes),
// so a shower of kills is not a shower of writes.
#include "engine/core/Component.h"
#include "game/core/GoldCount.h"

#include <cstdint>

namespace vantrel {

enum class Stat {
    MonstersKilled,
    BossesWon,
    BossesLost,
    Merges,
    WeaponsSold,
    AdvertsWatched,
};

struct StatsSnapshot {
    double playSeconds = 0.0;
    int64_t monstersKilled = 0;
    int64_t bossesWon = 0;
    int64_t bossesLost = 0;
    int64_t merges = 0;
    int64_t weaponsBought = 0;  // every purchase of a level, as the saved counts hold them
    int64_t weaponsSold = 0;
    int64_t advertsWatched = 0;
    GoldCount goldEarned{0.0f, 0};
    int bestLevel = 1;
    int bestWeapon = 1;
};

class GameStats {
  public:
    // All need a current world; nothing is written until Flush.
    static void Count(Stat stat, int64_t by = 1);
    static void AddPlayTime(double seconds);
    static void AddGoldEarned(const GoldCount& gold);
    // Raises the best level and best weapon to what the saved state holds now.
    static void NoteProgress();
    static StatsSnapshot Read();
    static void Flush();
};

// Counts play time while the game runs and writes the statistics out once a second.
class GameStatsKeeper : public engine::Component {
  public:
    void Update() override;
    void OnDestroy() override;

  private:
    double sinceFlushSec_ = 0.0;
};

}  // namespace vantrel
