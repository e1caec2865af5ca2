/*
 * Plays the economy forward one second at a time and records when each weapon level is first made.
 * Run repeats SimulateSecond, which places a box, buys and merges until Buy gives up, then pays
 * income, all on the shared slots, prices and gold. Merge leaves the slots sorted with the last
 * one empty, and the next purchase and the income loop rely on that. Start must come before Run,
 * because it fills the prices. A missing table row travels up as an exception, which
 * SimulateSecond turns into false.
 */
#include "game/board/EconomySimulator.h"

#include "engine/core/Log.h"
#include "game/data/WeaponGold.h"

#include <stdexcept>
#include <string>

namespace vantrel {
namespace {

// A table row the run needs is missing; ends the run.
struct MissingRow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kBoxIntervalSec = 30;
constexpr int kEarningSlots = 5;

}  // namespace

EconomySimulator::EconomySimulator(const std::map<int, ZuanShiGouMai>& weapons,
                                   const std::map<int, ZuanShiQiang>& progress, std::uint32_t seed)
    : zuanShiGouMai(weapons), zuanShiQiang(progress), random_(seed) {}

// Resets the slots, prices and level list only. Gold, clocks and best level keep the values they
// hold, so a run counts on a new object.
void EconomySimulator::Start() {
    boxWeaponLv.fill(0);
    boxWeaponLv[0] = 1;
    weaponJG.clear();
    for (const auto& [level, row] : zuanShiGouMai) {
        weaponJG[level] = BasePrice(row);
    }
    levels_.assign(1, LevelReached{1, 0, 0, curGold});
}

const ZuanShiGouMai& EconomySimulator::Weapon(int level) const {
    auto it = zuanShiGouMai.find(level);
    if (it == zuanShiGouMai.end()) {
        throw MissingRow("config/ZuanShiGouMai has no row with ZuanShiLv " + std::to_string(level));
    }
    return it->second;
}

const ZuanShiQiang& EconomySimulator::Progress(int bestLevel) const {
    auto it = zuanShiQiang.find(bestLevel);
    if (it == zuanShiQiang.end()) {
        throw MissingRow("config/ZuanShiQiang has no row with XulieID " +
                         std::to_string(bestLevel));
    }
    return it->second;
}

// Returns a reference into weaponJG, which lets PutBought raise the price in place.
GoldCount& EconomySimulator::Price(int level) {
    auto it = weaponJG.find(level);
    if (it == weaponJG.end()) {
        throw MissingRow("config/ZuanShiGouMai has no price for ZuanShiLv " +
                         std::to_string(level));
    }
    return it->second;
}

int EconomySimulator::FirstEmptySlot() const {
    for (int i = 0; i < static_cast<int>(boxWeaponLv.size()); ++i) {
        if (boxWeaponLv[static_cast<std::size_t>(i)] == 0) return i;
    }
    return -1;
}

void EconomySimulator::SortBestFirst() {
    for (std::size_t i = 0; i < boxWeaponLv.size(); ++i) {
        for (std::size_t j = i + 1; j < boxWeaponLv.size(); ++j) {
            if (boxWeaponLv[i] < boxWeaponLv[j]) std::swap(boxWeaponLv[i], boxWeaponLv[j]);
        }
    }
    // With all slots full the lowest weapon has no room and is dropped.
    boxWeaponLv.back() = 0;
}

// Walks from the weak end, so one pass can chain: 3, 2, 1, 1 becomes 3, 2, 2, then 3, 3, then 4.
// The second sort closes the gaps left by merged weapons.
void EconomySimulator::Merge() {
    SortBestFirst();
    for (int j = static_cast<int>(boxWeaponLv.size()) - 1; j >= 1; --j) {
        for (int m = j - 1; m >= 0; --m) {
            int& low = boxWeaponLv[static_cast<std::size_t>(j)];
            int& high = boxWeaponLv[static_cast<std::size_t>(m)];
            // Without the zero test two empty slots would count as a pair and make a level-1
            // weapon.
            if (high == 0 || high != low) continue;
            low = 0;
            ++high;
            // Within this class only a merge raises lvCurMax; placing a stronger weapon from a box
            // or a purchase does not.
            if (high > lvCurMax) {
                lvCurMax = high;
                int spent = timeNumber - timeOld;
                engine::log::Dev().error("合成{}级 花费时间  {}m:{}s", lvCurMax, spent / 60,
                                         spent % 60);
                timeOld = timeNumber;
                levels_.push_back(LevelReached{lvCurMax, timeNumber, purchases_, curGold});
            }
        }
    }
    SortBestFirst();
}

void EconomySimulator::PutBought(int slot, int level) {
    GoldCount& price = Price(level);
    boxWeaponLv[static_cast<std::size_t>(slot)] = level;
    // Charge first, raise afterwards: price refers to the stored entry, so the other order would
    // charge the raised price.
    curGold = curGold - price;
    price = PriceAfterPurchase(Weapon(level), price);
    ++purchases_;
}

bool EconomySimulator::Buy() {
    int k = Progress(lvCurMax).JinBi;
    int slot = FirstEmptySlot();
    if (slot < 0) return false;
    int waited = timeNumberGM - timeOld;
    // Below 2 there is no lower level to weigh against, so level 1 is the only candidate.
    if (k < 2) {
        if (!curGold.CompareGoldCount(Price(1))) return false;
        PutBought(slot, 1);
        engine::log::Dev().warn("{}级： 购买1级枪  等时间  {}m:{}s", lvCurMax, waited / 60,
                                waited % 60);
        return true;
    }
    // Two of level k-1 (at the current price and the next) make one of level k.
    const GoldCount& lower = Price(k - 1);
    GoldCount twoLower = lower + PriceAfterPurchase(Weapon(k - 1), lower);
    // If level k costs 250 and two of k-1 cost 100 and 110, the pair comes to 210 and k-1 is
    // chosen; if k costs 200, k itself is.
    int candidate = Price(k).CompareGoldCount(twoLower) ? k - 1 : k;
    // The other level is not tried instead: when the chosen one is out of reach, the gold is kept
    // for a later second.
    if (!curGold.CompareGoldCount(Price(candidate))) return false;
    PutBought(slot, candidate);
    engine::log::Dev().warn("{}级： 购买{}级枪 等时间  {}m:{}s", lvCurMax, candidate, waited / 60,
                            waited % 60);
    return true;
}

bool EconomySimulator::SimulateSecond() {
    try {
        ++timeNumber;
        ++timeNumberGM;
        if (timeNumber % kBoxIntervalSec == 0) {
            int slot = FirstEmptySlot();
            if (slot >= 0) {
                const ZuanShiQiang& row = Progress(lvCurMax);
                // A draw below 50 gives the row's DiaoluoZuiDi level, otherwise DiaoluoZuiGao.
                int level = random_.Range(0, 100) < 50 ? row.DiaoluoZuiDi : row.DiaoluoZuiGao;
                boxWeaponLv[static_cast<std::size_t>(slot)] = level;
                engine::log::Dev().info("{}级z：自动掉落{}级", lvCurMax, level);
            }
            Merge();
        }
        if (Buy()) {
            // A purchase can complete a pair and raise the best level, which changes what Buy
            // picks next, so a merge follows each one.
            do Merge();
            while (Buy());
        }
        for (int i = 0; i < kEarningSlots; ++i) {
            // The slots are still sorted from the last Merge, so the first five hold the strongest
            // weapons.
            int level = boxWeaponLv[static_cast<std::size_t>(i)];
            if (level <= 0) continue;
            const ZuanShiGouMai& row = Weapon(level);
            curGold = curGold + GoldPerSecond(row);
        }
        return true;
    } catch (const MissingRow& e) {
        engine::log::Error().error("error");
        engine::log::Error().error("economy simulation stopped at {} s: {}", timeNumber, e.what());
        return false;
    }
}

EconomySimulator::Outcome EconomySimulator::Run() {
    engine::log::Dev().error("开始数据计算");
    Outcome outcome = Outcome::ReachedTarget;
    while (lvCurMax < commpenLv) {
        if (timeNumber >= maxSeconds) {
            engine::log::Dev().error(
                "time cap of {} h reached at weapon level {}; the target {} was not reached",
                maxSeconds / 3600, lvCurMax, commpenLv);
            outcome = Outcome::TimeCapReached;
            break;
        }
        if (!SimulateSecond()) return Outcome::Failed;
    }
    // 3725 s prints as 1h:2m:5s.
    engine::log::Dev().error("最高等级 {}h:{}m:{}s", timeNumber / 3600, (timeNumber % 3600) / 60,
                             timeNumber % 60);
    return outcome;
}

}  // namespace vantrel
