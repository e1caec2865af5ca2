/*
 * Simulates a player on the real board layout, in half-second steps, to find when each weapon
 * level is first made. Run repeats Step, which advances the clock, opens and drops boxes, buys
 * positions with diamonds, lets Act make one move when it is due and lets Earn pay once a second.
 * Act works on the waiting weapons in slots_ and the fighting ones in line_, and Merged records
 * each new best level and opens positions for it. Start must run first, since it sizes both lists
 * and fills the prices.
 */
#include "game/board/PlayerSimulator.h"

#include "engine/core/Log.h"
#include "game/board/BoardLayout.h"
#include "game/data/WeaponGold.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vantrel {
namespace {

struct MissingRow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr double kStepSec = 0.5;
constexpr double kBoxEverySec = 30.0;
constexpr double kBoxOpensBySelfSec = 7.0;
constexpr double kJumpSec = 0.5;
constexpr int kTopLevel = 30;

}  // namespace

PlayerSimulator::PlayerSimulator(const std::map<int, ZuanShiGouMai>& weapons,
                                 const std::map<int, ZuanShiQiang>& progress, std::uint32_t seed)
    : weapons_(weapons), progress_(progress), random_(seed) {
    // A position can open in two ways, by best weapon level or for diamonds, so both lists are
    // kept with the same index.
    const BoardLayout layout = BoardLayout::Current();
    mergeSlots_ = layout.MergeSlots();
    for (int i = 0; i < layout.FiringPositions(); ++i) {
        unlockAt.push_back(layout.WeaponLevelOf(i));
        positionPrices.push_back(layout.Price(SlotId::Firing(i)));
    }
}

void PlayerSimulator::Start() {
    const std::size_t positions = unlockAt.size();
    slots_.assign(static_cast<std::size_t>(mergeSlots_), Slot{});
    line_.assign(positions, 0);
    unlocked_.assign(positions, false);
    firesFrom_.assign(positions, 0.0);
    prices_.clear();
    for (const auto& [level, row] : weapons_) prices_[level] = BasePrice(row);
    gold_ = GoldCount(1000.0f, 0);
    purse_ = GoldPurse();
    time_ = 0;
    // A head start on the box timer: it must pass 30, so the first box comes after 31 steps, at
    // 15.5 s.
    boxTime_ = 15;
    nextAction_ = 0;
    nextIncome_ = 1;
    diamonds_ = 0;
    purchases_ = 0;
    // The run opens with a level-2 weapon already fighting, so levels 1 and 2 are both recorded at
    // time 0.
    best_ = 2;
    lastLevelTime_ = 0;
    if (!line_.empty()) line_[0] = 2;
    for (std::size_t i = 0; i < unlockAt.size(); ++i)
        unlocked_[i] = unlockAt[i] > 0 && best_ >= unlockAt[i];
    levels_ = {LevelReached{1, 0, 0, gold_}, LevelReached{2, 0, 0, gold_}};
}

const ZuanShiGouMai& PlayerSimulator::Weapon(int level) const {
    auto it = weapons_.find(level);
    if (it == weapons_.end())
        throw MissingRow("config/ZuanShiGouMai has no row with ZuanShiLv " + std::to_string(level));
    return it->second;
}

const ZuanShiQiang& PlayerSimulator::Progress(int bestLevel) const {
    auto it = progress_.find(bestLevel);
    if (it == progress_.end())
        throw MissingRow("config/ZuanShiQiang has no row with XulieID " +
                         std::to_string(bestLevel));
    return it->second;
}

GoldCount& PlayerSimulator::Price(int level) {
    auto it = prices_.find(level);
    if (it == prices_.end())
        throw MissingRow("config/ZuanShiGouMai has no price for ZuanShiLv " +
                         std::to_string(level));
    return it->second;
}

// A closed box already carries its weapon's level, so its slot counts as taken.
int PlayerSimulator::FreeSlot() const {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (slots_[static_cast<std::size_t>(i)].level == 0) return i;
    return -1;
}

// Ignores levels already reached. A new best is logged with the time since the previous one, and
// positions whose unlock level is now met open; nothing here closes one again.
void PlayerSimulator::Merged(int level) {
    if (level <= best_) return;
    best_ = level;
    const int spent = static_cast<int>(time_) - lastLevelTime_;
    engine::log::Dev().error("合成{}级 花费时间  {}m:{}s", best_, spent / 60, spent % 60);
    lastLevelTime_ = static_cast<int>(time_);
    levels_.push_back(LevelReached{best_, static_cast<int>(time_), purchases_, gold_});
    for (std::size_t i = 0; i < unlockAt.size(); ++i)
        if (unlockAt[i] > 0 && best_ >= unlockAt[i]) unlocked_[i] = true;
}

// One action, in the bot's order of choice; false when there was nothing to do.
bool PlayerSimulator::Act() {
    // Opening a box uses up the whole action. Past this loop no slot holds a closed box.
    for (Slot& s : slots_) {
        if (!s.box) continue;
        s.box = false;
        return true;
    }
    // The best waiting weapon onto an empty or weaker firing position (a swap).
    int bestSlot = -1;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.level > 0 &&
            (bestSlot < 0 || s.level > slots_[static_cast<std::size_t>(bestSlot)].level))
            bestSlot = i;
    }
    if (bestSlot >= 0) {
        Slot& from = slots_[static_cast<std::size_t>(bestSlot)];
        for (std::size_t p = 0; p < line_.size(); ++p) {
            if (!unlocked_[p] || line_[p] >= from.level) continue;
            // The old weapon goes back to the slot; from an empty position a 0 comes back, which
            // frees the slot.
            std::swap(line_[p], from.level);
            // The position earns nothing during the jump, since Earn skips it until this time.
            firesFrom_[p] = time_ + kJumpSec;
            return true;
        }
    }
    // A pair of equal weapons; onto the firing position when one of them fights.
    for (std::size_t p = 0; p < line_.size(); ++p) {
        const int level = line_[p];
        if (!unlocked_[p] || level == 0 || level >= kTopLevel) continue;
        for (std::size_t q = p + 1; q < line_.size(); ++q) {
            if (!unlocked_[q] || line_[q] != level) continue;
            // The result stands on the later position: two level-4 weapons on positions 0 and 2
            // leave 0 empty and a level 5 on 2.
            line_[p] = 0;
            line_[q] = level + 1;
            firesFrom_[q] = time_ + kJumpSec;
            Merged(level + 1);
            return true;
        }
        // With no partner in the line, a waiting weapon is used up and the fighting one goes up a
        // level in its place.
        for (Slot& s : slots_) {
            if (s.box || s.level != level) continue;
            s.level = 0;
            line_[p] = level + 1;
            firesFrom_[p] = time_ + kJumpSec;
            Merged(level + 1);
            return true;
        }
    }
    for (std::size_t a = 0; a < slots_.size(); ++a) {
        const int level = slots_[a].level;
        if (slots_[a].box || level == 0 || level >= kTopLevel) continue;
        for (std::size_t b = a + 1; b < slots_.size(); ++b) {
            if (slots_[b].box || slots_[b].level != level) continue;
            slots_[b].level = 0;
            slots_[a].level = level + 1;
            Merged(level + 1);
            return true;
        }
    }
    // The HUD's offer: the most expensive affordable level of its window.
    const int free = FreeSlot();
    const ZuanShiQiang& row = Progress(best_);
    const int start = std::max(row.JinBi - 1, 1);
    // Three levels are offered, four from best level 22 on. With JinBi 12 and best level 21 the
    // window is 11, 10, 9; at 22 it also takes in 8. Both ends stop at 1.
    const int lowest = std::max(start - (best_ < 22 ? 3 : 4) + 1, 1);
    if (free >= 0) {
        for (int level = start; level >= lowest; --level) {
            GoldCount& price = Price(level);
            if (!gold_.CompareGoldCount(price)) continue;
            gold_ = purse_.Sub(gold_, price);
            // The raised price goes through ToNumberPrefs and back, so the next purchase is
            // charged what that conversion keeps.
            price = GoldCount(PriceAfterPurchase(Weapon(level), price).ToNumberPrefs());
            ++purchases_;
            // A purchase arrives as a closed box: a later action opens it, or it opens by itself
            // after 7 s.
            slots_[static_cast<std::size_t>(free)] = Slot{level, true, time_ + kBoxOpensBySelfSec};
            const int waited = static_cast<int>(time_) - lastLevelTime_;
            engine::log::Dev().warn("{}级： 购买{}级枪 等时间  {}m:{}s", best_, level, waited / 60,
                                    waited % 60);
            return true;
        }
        // With a free slot but too little gold the player waits and sells nothing.
        return false;
    }
    // A full board with nothing to merge: the weakest waiting weapon makes room.
    int weakest = -1;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.level > 0 && !s.box &&
            (weakest < 0 || s.level < slots_[static_cast<std::size_t>(weakest)].level))
            weakest = i;
    }
    // Selling looks at the merge slots only, so a fighting weapon is not given up.
    if (weakest < 0) return false;
    Slot& sold = slots_[static_cast<std::size_t>(weakest)];
    const ZuanShiGouMai& w = Weapon(sold.level);
    gold_ = purse_.Add(gold_, SalePrice(w));
    sold.level = 0;
    return true;
}

// Pays one second of gold for each open position that holds a weapon and has finished its jump.
void PlayerSimulator::Earn() {
    for (std::size_t p = 0; p < line_.size(); ++p) {
        if (!unlocked_[p] || line_[p] == 0 || firesFrom_[p] > time_) continue;
        const ZuanShiGouMai& w = Weapon(line_[p]);
        gold_ = purse_.Add(gold_, GoldPerSecond(w));
    }
}

bool PlayerSimulator::Step() {
    try {
        // The clock moves first, so the tests below all see the same new time. Act comes before
        // Earn, and a weapon placed in this step is still jumping when income is paid.
        time_ += kStepSec;
        boxTime_ += kStepSec;
        for (Slot& s : slots_)
            if (s.box && s.opensAt <= time_) s.box = false;
        if (boxTime_ > kBoxEverySec) {
            const int free = FreeSlot();
            if (free >= 0) {
                const ZuanShiQiang& row = Progress(best_);
                const int level = random_.Range(0, 100) < 50 ? row.DiaoluoZuiDi : row.DiaoluoZuiGao;
                slots_[static_cast<std::size_t>(free)] =
                    Slot{level, true, time_ + kBoxOpensBySelfSec};
                // Reset only when a box was placed. On a full board the box stays due and lands in
                // the first step that finds a free slot.
                boxTime_ = 0;
                engine::log::Dev().info("{}级z：自动掉落{}级", best_, level);
            }
        }
        // Half a second's share of the hourly amount: 3600 an hour would give 0.5 a step.
        diamonds_ += diamondsPerHour * kStepSec / 3600.0;
        for (std::size_t p = 0; p < positionPrices.size(); ++p) {
            // A price of 0 or less means the position is not for sale. One that is too dear does
            // not hold up a cheaper one after it.
            if (positionPrices[p] <= 0 || unlocked_[p] || diamonds_ < positionPrices[p]) continue;
            diamonds_ -= positionPrices[p];
            unlocked_[p] = true;
        }
        // The small margin absorbs rounding in the added times, which could otherwise delay an
        // action by a whole step.
        if (time_ + 1e-9 >= nextAction_) {
            // Counted from now, and also when Act finds nothing to do, so an idle player looks
            // again only after actionSec.
            nextAction_ = time_ + actionSec;
            Act();
        }
        if (time_ + 1e-9 >= nextIncome_) {
            // Advanced by a fixed second and not from the current time, so the payments do not
            // drift.
            nextIncome_ += 1.0;
            Earn();
        }
        return true;
    } catch (const MissingRow& e) {
        engine::log::Error().error("error");
        engine::log::Error().error("economy simulation stopped at {} s: {}",
                                   static_cast<int>(time_), e.what());
        return false;
    }
}

PlayerSimulator::Outcome PlayerSimulator::Run() {
    engine::log::Dev().error("开始数据计算");
    Outcome outcome = Outcome::ReachedTarget;
    while (best_ < commpenLv) {
        // Tested before each step, so tables on which the target cannot be reached still end the
        // run.
        if (time_ >= maxSeconds) {
            engine::log::Dev().error(
                "time cap of {} h reached at weapon level {}; the target {} was not reached",
                static_cast<int>(maxSeconds / 3600), best_, commpenLv);
            outcome = Outcome::TimeCapReached;
            break;
        }
        if (!Step()) return Outcome::Failed;
    }
    const int t = static_cast<int>(time_);
    engine::log::Dev().error("最高等级 {}h:{}m:{}s", t / 3600, (t % 3600) / 60, t % 60);
    return outcome;
}

}  // namespace vantrel
