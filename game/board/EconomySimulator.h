#pragma once
// The balancing run behind TastData and vantrel-sim: a player who starts with 1,000 gold and
// one level-1 weapon, gets a timed box every 30 s, buys with gold by a fixed rule, merges every
// equal pair and earns the output of the five best weapons, simulated second by second. Plain
// class on the tables only, so the tool, the component and the tests share one logic.
#include "engine/core/Random.h"
#include "game/core/GoldCount.h"
#include "game/data/ConfigRows.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace vantrel {

class EconomySimulator {
  public:
    struct LevelReached {
        int level = 0;
        int seconds = 0;    // simulated time when the level first appeared
        int purchases = 0;  // purchases made up to then
        GoldCount gold;     // gold held at that moment
    };

    enum class Outcome { NotRun, ReachedTarget, TimeCapReached, Failed };

    // The tables must outlive the simulator.
    EconomySimulator(const std::map<int, ZuanShiGouMai>& weapons,
                     const std::map<int, ZuanShiQiang>& progress, std::uint32_t seed);

    // Level-1 weapon in slot 0, every price at its table base.
    void Start();
    // Runs until lvCurMax reaches commpenLv, the time cap is hit, or a table row is missing.
    Outcome Run();

    // One simulated second: box drop, purchases and merges, income. False on a failure.
    bool SimulateSecond();
    // Sorts best first, merges equal pairs; false when a table row is missing.
    void Merge();
    bool Buy();

    const std::vector<LevelReached>& Levels() const { return levels_; }
    int Purchases() const { return purchases_; }

    int commpenLv = 30;
    // Stop condition for tables on which no route reaches the target.
    int maxSeconds = 1000 * 3600;

    const std::map<int, ZuanShiGouMai>& zuanShiGouMai;
    const std::map<int, ZuanShiQiang>& zuanShiQiang;
    GoldCount curGold{1000.0f, 0};
    std::map<int, GoldCount> weaponJG;
    int lvCurMax = 1;
    int timeNumber = 0;
    int timeOld = 0;
    std::array<int, 15> boxWeaponLv{};
    int timeNumberGM = 0;

  private:
    const ZuanShiGouMai& Weapon(int level) const;
    const ZuanShiQiang& Progress(int bestLevel) const;
    GoldCount& Price(int level);
    int FirstEmptySlot() const;
    void SortBestFirst();
    void PutBought(int slot, int level);

    engine::Random random_;
    std::vector<LevelReached> levels_;
    int purchases_ = 0;
};

}  // namespace vantrel
