#pragma once
// The balancing run that predicts the game: a player who plays by the game's own rules, as
// the autoplay bot does, on the weapon and progress tables alone. Ten merge slots and the
// firing positions as they unlock; timed boxes from 15 s on, every 30 s, onto the first free
// slot; one action each `actionSec` (open a box, put the best waiting weapon on the firing
// line, merge a pair, buy the HUD's offer - the most expensive affordable level of the
// window below JinBi - or sell the weakest waiting weapon when the board is full); income
// from the weapons on the firing line once a second, carried to the last unit. Diamonds
// come in at a player's boss pace and buy the firing positions that are bought. The slots and
// how each position opens are the board layout's.
#include "engine/core/Random.h"
#include "game/board/EconomySimulator.h"
#include "game/core/GoldCount.h"
#include "game/core/GoldPurse.h"
#include "game/data/ConfigRows.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vantrel {

class PlayerSimulator {
  public:
    using LevelReached = EconomySimulator::LevelReached;
    using Outcome = EconomySimulator::Outcome;

    // The tables must outlive the simulator.
    PlayerSimulator(const std::map<int, ZuanShiGouMai>& weapons,
                    const std::map<int, ZuanShiQiang>& progress, std::uint32_t seed);

    // A fresh install after the tutorial: two level-1 weapons merged into a level 2 on the
    // first firing position, 1,000 gold, every price at its table base.
    void Start();
    Outcome Run();
    // Half a second of play; false when a table row is missing.
    bool Step();

    const std::vector<LevelReached>& Levels() const { return levels_; }
    int Purchases() const { return purchases_; }
    double Seconds() const { return time_; }
    int Best() const { return best_; }
    const GoldCount& Gold() const { return gold_; }
    // Start money other than the 1,000 of a fresh install; after Start.
    void SetGold(const GoldCount& gold) { gold_ = gold; }

    int commpenLv = 30;
    double maxSeconds = 1000.0 * 3600.0;
    double actionSec = 0.5;        // the bot decides twice a second
    double diamondsPerHour = 150;  // boss rewards at a no-advert player's pace
    // By firing position: the best weapon level that opens it (the new-weapon panel; 1 from
    // the start), 0 for one that is bought; and the diamonds a bought one costs, else 0.
    std::vector<int> unlockAt;
    std::vector<int> positionPrices;

  private:
    struct Slot {
        int level = 0;       // weapon level, 0 when empty
        bool box = false;    // a closed box holding `level`
        double opensAt = 0;  // a box opens by itself then
    };
    const ZuanShiGouMai& Weapon(int level) const;
    const ZuanShiQiang& Progress(int bestLevel) const;
    GoldCount& Price(int level);
    int FreeSlot() const;
    bool Act();
    void Merged(int level);
    void Earn();

    const std::map<int, ZuanShiGouMai>& weapons_;
    const std::map<int, ZuanShiQiang>& progress_;
    engine::Random random_;
    int mergeSlots_ = 0;
    std::vector<Slot> slots_;
    std::vector<int> line_;
    std::vector<bool> unlocked_;
    std::vector<double> firesFrom_;  // a changed soldier jumps before it fires again
    std::map<int, GoldCount> prices_;
    GoldCount gold_{1000.0f, 0};
    GoldPurse purse_;
    double time_ = 0;
    double boxTime_ = 15;
    double nextAction_ = 0;
    double nextIncome_ = 1;
    double diamonds_ = 0;
    int best_ = 2;
    int lastLevelTime_ = 0;
    int purchases_ = 0;
    std::vector<LevelReached> levels_;
};

}  // namespace vantrel
