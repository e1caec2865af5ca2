/*
 * Collects the statistics in a per-world cache and writes them to the store in batches. Each entry
 * point reaches the cache through Loaded(), which fills it from the store on first use; a change
 * sets the dirty mark, and Flush does nothing without it. GameStatsKeeper drives this: it adds
 * play time on each update and, once a second, notes progress and flushes. Purchases are not
 * cached here, since Read sums them from Prefs.
 */
#include "game/services/GameStats.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/data/Prefs.h"
#include "game/data/WorldCache.h"

#include <algorithm>
#include <array>
#include <string>

namespace vantrel {
namespace {

constexpr double kFlushEverySec = 1.0;

// Must stay in the order of the Stat enumerators: loading and flushing cast the index to Stat, so
// a swapped pair would save one count under the other's key.
constexpr std::array<const char*, 6> kCountKeys = {"StatMonstersKilled", "StatBossesWon",
                                                   "StatBossesLost",     "StatMerges",
                                                   "StatWeaponsSold",    "StatAdvertsWatched"};
constexpr int kTopWeaponLevel = 30;

struct Cache {
    bool loaded = false;
    bool dirty = false;
    StatsSnapshot s;
};

WorldCache<Cache> g_stats("GameStats");

// AdvertsWatched leaves the switch for the last return, so every path yields a valid reference.
int64_t& Field(StatsSnapshot& s, Stat stat) {
    switch (stat) {
        case Stat::MonstersKilled:
            return s.monstersKilled;
        case Stat::BossesWon:
            return s.bossesWon;
        case Stat::BossesLost:
            return s.bossesLost;
        case Stat::Merges:
            return s.merges;
        case Stat::WeaponsSold:
            return s.weaponsSold;
        case Stat::AdvertsWatched:
            break;
    }
    return s.advertsWatched;
}

// Counts are saved as text to keep 64 bits. stoll throws on text without digits or out of range,
// and `used` catches a tail: "12x" parses as 12 but uses 2 of 3 characters, so it reads as 0.
int64_t ReadCount(engine::KeyValueStore& store, const char* key) {
    const std::string text = store.GetString(key, "0");
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used == text.size() && v >= 0) return v;
    } catch (const std::exception&) {
    }
    engine::log::Error().error("saved value '{}' is not a count: '{}'; counting from 0", key, text);
    return 0;
}

Cache& Loaded() {
    Cache& c = g_stats.Get();
    if (c.loaded) return c;
    c.loaded = true;
    engine::KeyValueStore& store = g_stats.Store();
    for (size_t i = 0; i < kCountKeys.size(); ++i)
        Field(c.s, static_cast<Stat>(i)) = ReadCount(store, kCountKeys[i]);
    c.s.playSeconds = std::max(0.0f, store.GetFloat("StatPlayTime", 0.0f));
    const std::string gold = store.GetString("StatGoldEarned", "0@0");
    // A text that does not parse leaves the default of zero gold in place.
    if (const auto earned = GoldCount::FromNumberPrefs(gold))
        c.s.goldEarned = *earned;
    else
        engine::log::Error().error("saved value 'StatGoldEarned' is not an amount: '{}'", gold);
    c.s.bestLevel = std::max(1, store.GetInt("StatBestLevel", 1));
    c.s.bestWeapon = std::max(1, store.GetInt("StatBestWeapon", 1));
    return c;
}

}  // namespace

void GameStats::Count(Stat stat, int64_t by) {
    Cache& c = Loaded();
    int64_t& field = Field(c.s, stat);
    // A negative `by` takes away, but the total stops at 0: 2 with -5 gives 0.
    field = std::max<int64_t>(0, field + by);
    c.dirty = true;
}

void GameStats::AddPlayTime(double seconds) {
    // A frame without game time returns before the dirty mark, so a pause alone causes no writes.
    if (seconds <= 0.0) return;
    Cache& c = Loaded();
    c.s.playSeconds += seconds;
    c.dirty = true;
}

void GameStats::AddGoldEarned(const GoldCount& gold) {
    if (gold.number <= 0.0f) return;
    Cache& c = Loaded();
    c.s.goldEarned = c.s.goldEarned + gold;
    c.dirty = true;
}

void GameStats::NoteProgress() {
    Cache& c = Loaded();
    const int level = Prefs::UserLevel(), weapon = Prefs::UserWeaponLevel();
    // Compared before the values are raised, because afterwards the difference would be gone and
    // the new best would not be flushed.
    if (level > c.s.bestLevel || weapon > c.s.bestWeapon) c.dirty = true;
    c.s.bestLevel = std::max(c.s.bestLevel, level);
    c.s.bestWeapon = std::max(c.s.bestWeapon, weapon);
}

StatsSnapshot GameStats::Read() {
    NoteProgress();
    // A copy, so the purchase sum below does not touch the cache.
    StatsSnapshot s = Loaded().s;
    s.weaponsBought = 0;
    for (int lv = 1; lv <= kTopWeaponLevel; ++lv) s.weaponsBought += Prefs::GetWeaponGoldCount(lv);
    return s;
}

void GameStats::Flush() {
    Cache& c = Loaded();
    if (!c.dirty) return;
    c.dirty = false;
    engine::KeyValueStore& store = g_stats.Store();
    // One dirty mark covers all values, so a flush rewrites the whole set.
    for (size_t i = 0; i < kCountKeys.size(); ++i)
        store.SetString(kCountKeys[i], std::to_string(Field(c.s, static_cast<Stat>(i))));
    store.SetFloat("StatPlayTime", static_cast<float>(c.s.playSeconds));
    store.SetString("StatGoldEarned", c.s.goldEarned.ToNumberPrefs());
    store.SetInt("StatBestLevel", c.s.bestLevel);
    store.SetInt("StatBestWeapon", c.s.bestWeapon);
}

void GameStatsKeeper::Update() {
    // Game time: a pause or an open advert is not play.
    GameStats::AddPlayTime(time().deltaTime);
    // Unscaled, so a timeScale of 0 does not hold back the writing of counts made during a pause.
    sinceFlushSec_ += time().unscaledDeltaTime;
    if (sinceFlushSec_ < kFlushEverySec) return;
    sinceFlushSec_ = 0.0;
    GameStats::NoteProgress();
    GameStats::Flush();
}

void GameStatsKeeper::OnDestroy() {
    // Saves what was counted since the last timed flush.
    GameStats::Flush();
}

}  // namespace vantrel
