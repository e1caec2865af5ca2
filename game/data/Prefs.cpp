/*
 * Reads and writes the player's saved progress in the key-value store, checking what it reads
 * against the limits of each key. Gold, diamonds, levels and the login times are also held in a
 * Cache, which a getter fills on its first call and a setter keeps in step; the guide, the
 * check-in count and the values per weapon or box go to the store each time. Writes that belong
 * together share a StoreBatch. The isTast values exist in the cache alone and are never saved.
 */
#include "game/data/Prefs.h"

#include "game/core/DateTimeTicks.h"
#include "game/data/GameAllData.h"
#include "game/data/SavedValue.h"
#include "game/data/WorldCache.h"

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "game/data/WeaponGold.h"

#include <algorithm>
#include <optional>
#include <string>

namespace vantrel {

namespace {

// -1 marks a value not read yet.
struct Cache {
    // The limits of the cached counts and levels start at 0 or 1, so -1 cannot be a real value
    // there. jbUnit needs no mark, as it is filled together with jbNumber.
    float jbNumber = -1.0f;
    int jbUnit = 0;
    int userZS = -1;
    int userWeaponLevel = -1;
    int userLevel = -1;
    int64_t oldLoginTime = -1;
    int freeGetZS = -1;
    int freeGetZSADSNum = -1;
    int64_t checkInOldLoginTime = -1;
    // These three have no key in the store, so their defaults are real values and not a sign that
    // something is still to be read.
    bool isTastMonster = false;
    float isTastFireRate = 0.0f;
    float isTastDamage = 0.0f;
};

WorldCache<Cache> g_cache("Prefs");

engine::KeyValueStore& Store() {
    return g_cache.Store();
}

Cache& Caches() {
    return g_cache.Get();
}

// The number follows the name directly: "WeaponGold" and 3 give "WeaponGold3", which cannot clash
// with "WeaponGoldCount3". Changing the form would orphan values already saved.
std::string Keyed(const char* key, int id) {
    return key + std::to_string(id);
}

constexpr int kWeaponLevels = 30;
// No play comes near it, and the level arithmetic (next level, the strip of five, the scene)
// stays far from overflowing.
constexpr int kMaxUserLevel = 1'000'000'000;
// Diamonds and counters the game adds to (a reward, one more check-in) stay below this, so
// the sums its callers make cannot overflow.
constexpr int kMaxCount = 1'000'000'000;
// Past this many purchases a price has long left every float behind.
constexpr int kMaxPurchases = 1'000'000;

int Checked(const std::string& key, int fallback, int lo, int hi) {
    return saved::Int(Store(), key, fallback, lo, hi);
}

}  // namespace

GoldCount Prefs::UserJB() {
    Cache& c = Caches();
    // One test covers both halves, so mantissa and unit come from the same read. With nothing
    // saved the player starts with 1000 in unit 0.
    if (c.jbNumber == -1.0f) {
        c.jbNumber = saved::Float(Store(), "UserJB", 1000.0f);
        c.jbUnit = Checked("UserJBUnit", 0, 0, saved::kMaxGoldUnit);
    }
    return GoldCount(c.jbNumber, c.jbUnit);
}

void Prefs::SetUserJB(const GoldCount& gold) {
    // Both halves or neither: a kill between them would pair a mantissa with the wrong unit.
    engine::StoreBatch batch(Store());
    Store().SetFloat("UserJB", gold.number);
    Store().SetInt("UserJBUnit", gold.unit);
    Cache& c = Caches();
    c.jbNumber = gold.number;
    c.jbUnit = gold.unit;
}

int Prefs::UserZS() {
    Cache& c = Caches();
    if (c.userZS == -1) c.userZS = Checked("UserZS", 0, 0, kMaxCount);
    return c.userZS;
}

void Prefs::SetUserZS(int value) {
    // A negative balance becomes 0. At the cap, adding as much again gives 2,000,000,000, still
    // below the int limit of 2,147,483,647.
    value = std::clamp(value, 0, kMaxCount);
    Store().SetInt("UserZS", value);
    Caches().userZS = value;
}

int Prefs::UserWeaponLevel() {
    Cache& c = Caches();
    if (c.userWeaponLevel == -1)
        c.userWeaponLevel = Checked("UserWeaponLevel", 1, 1, kWeaponLevels);
    return c.userWeaponLevel;
}

void Prefs::SetUserWeaponLevel(int value) {
    Store().SetInt("UserWeaponLevel", value);
    Caches().userWeaponLevel = value;
}

int Prefs::UserLevel() {
    Cache& c = Caches();
    if (c.userLevel == -1) c.userLevel = Checked("UserLevel", 1, 1, kMaxUserLevel);
    return c.userLevel;
}

void Prefs::SetUserLevel(int value) {
    // The clamped value goes to both the store and the cache, so this session sees what the next
    // one will read: 0 is kept as 1.
    const int stored = std::clamp(value, 1, kMaxUserLevel);
    Store().SetInt("UserLevel", stored);
    Caches().userLevel = stored;
}

std::string Prefs::Versions() {
    return saved::Text(Store(), "Versions", engine::AppVersion());
}

void Prefs::SetVersions(const std::string& value) {
    Store().SetString("Versions", value);
}

// Versions answers with the running app's version when nothing is saved, so only this tells a
// saved version from that default.
bool Prefs::HasVersions() {
    return Store().HasKey("Versions");
}

int Prefs::Guide() {
    return Checked("guide", 0, 0, 6);
}

void Prefs::SetGuide(int value) {
    Store().SetInt("guide", value);
}

// This getter can write: with no time saved it stores the current one, so later calls and later
// starts return that same moment until SetOldLoginTime moves it.
int64_t Prefs::OldLoginTime() {
    Cache& c = Caches();
    if (c.oldLoginTime == -1) {
        const int64_t stored = saved::Ticks(Store(), "OldLoginTime", 0);
        // 0 is the fallback passed just above, so it stands for no usable saved time.
        if (stored == 0) {
            // First start: the visit begins now.
            const int64_t now = NowTicks();
            Store().SetString("OldLoginTime", std::to_string(now));
            c.oldLoginTime = now;
        } else {
            c.oldLoginTime = stored;
        }
    }
    return c.oldLoginTime;
}

void Prefs::SetOldLoginTime(int64_t ticks) {
    Caches().oldLoginTime = ticks;
    Store().SetString("OldLoginTime", std::to_string(ticks));
}

int Prefs::FreeGetZS() {
    Cache& c = Caches();
    if (c.freeGetZS == -1) c.freeGetZS = Checked("FreeGetZS", 0, 0, 1);
    return c.freeGetZS;
}

void Prefs::SetFreeGetZS(int value) {
    Caches().freeGetZS = value;
    Store().SetInt("FreeGetZS", 1);
}

int Prefs::FreeGetZSADSNum() {
    Cache& c = Caches();
    if (c.freeGetZSADSNum == -1) c.freeGetZSADSNum = Checked("FreeGetZSADSNum", 0, 0, kMaxCount);
    return c.freeGetZSADSNum;
}

void Prefs::SetFreeGetZSADSNum(int value) {
    value = std::clamp(value, 0, kMaxCount);
    Store().SetInt("FreeGetZSADSNum", value);
    Caches().freeGetZSADSNum = value;
}

// Unlike OldLoginTime, a missing time is returned as 0 and nothing is written, so the caller has
// to handle 0.
int64_t Prefs::CheckInOldLoginTime() {
    Cache& c = Caches();
    if (c.checkInOldLoginTime == -1)
        c.checkInOldLoginTime = saved::Ticks(Store(), "CheckInOldLoginTime", 0);
    return c.checkInOldLoginTime;
}

void Prefs::SetCheckInOldLoginTime(int64_t ticks) {
    Caches().checkInOldLoginTime = ticks;
    Store().SetString("CheckInOldLoginTime", std::to_string(ticks));
}

int Prefs::CheckInCount() {
    return Checked("CheckInCount", 0, 0, kMaxCount);
}

void Prefs::SetCheckInCount(int value) {
    Store().SetInt("CheckInCount", std::clamp(value, 0, kMaxCount));
}

// Returns the price as saved text. It is empty when no price was saved yet, which is not an error;
// a text that does not parse or is out of range is reported and replaced by the table's base
// price, or by an empty text if the table has no such row.
std::string Prefs::GetWeaponGold(int id) {
    const std::string key = Keyed("WeaponGold", id);
    const std::string text = saved::Text(Store(), key, "");
    if (text.empty()) return text;
    const std::optional<GoldCount> price = GoldCount::FromNumberPrefs(text);
    // Written as >= so that a NaN mantissa fails as well, since every comparison with NaN is
    // false.
    if (price && price->number >= 0.0f && price->unit >= 0 && price->unit <= saved::kMaxGoldUnit)
        return text;
    // Every buy and the HUD read this price; the table's base price keeps them going.
    const ZuanShiGouMai* row = GameAllData::Instance().FindZuanShiGouMai(id);
    const std::string base = row ? BasePrice(*row).ToNumberPrefs() : std::string();
    saved::ReportBad(key, "the text '" + text.substr(0, 40) + "'",
                     "not a price of the form <mantissa>@<unit>",
                     row ? "the table's base price " + base : "no price");
    // The replacement is only returned, not saved: the bad text stays in the store until
    // SetWeaponGold writes over it.
    return base;
}

void Prefs::SetWeaponGold(int id, const GoldCount& goldCount, bool isUp) {
    // The count and the price it was bought at belong together.
    engine::StoreBatch batch(Store());
    // isUp marks a purchase, which raises the count along with the price; without it only the
    // price changes.
    if (isUp) SetWeaponGoldCount(id);
    Store().SetString(Keyed("WeaponGold", id), goldCount.ToNumberPrefs());
}

int Prefs::GetWeaponGoldCount(int id) {
    return Checked(Keyed("WeaponGoldCount", id), 0, 0, kMaxPurchases);
}

// Takes no count: it adds one purchase to the saved number. From 999,999 it goes to 1,000,000 and
// then stays there.
void Prefs::SetWeaponGoldCount(int id) {
    const std::string key = Keyed("WeaponGoldCount", id);
    Store().SetInt(key, std::min(Checked(key, 0, 0, kMaxPurchases) + 1, kMaxPurchases));
}

// 0 is the answer for a box with nothing saved; real weapon levels start at 1.
int Prefs::GetBoxWeaponLevel(int id) {
    return Checked(Keyed("BoxWeaponLevel", id), 0, 0, kWeaponLevels);
}

void Prefs::SetBoxWeaponLevel(int id, int lv) {
    Store().SetInt(Keyed("BoxWeaponLevel", id), lv);
}

int Prefs::GetBoxHaveMan(int id) {
    return Checked(Keyed("BoxHaveMan", id), 0, 0, 1);
}

// Goes one way: it can only write 1, and nothing in this class sets a box back to 0.
void Prefs::SetBoxHaveMan(int id) {
    Store().SetInt(Keyed("BoxHaveMan", id), 1);
}

// From here on the getters and setters touch the cache only, so these values are gone when the
// cache goes.
bool Prefs::IsTastMonster() {
    return Caches().isTastMonster;
}

void Prefs::SetIsTastMonster(bool value) {
    Caches().isTastMonster = value;
}

float Prefs::IsTastfireRate() {
    return Caches().isTastFireRate;
}

void Prefs::SetIsTastfireRate(float value) {
    Caches().isTastFireRate = value;
}

// 0 until SetIsTastdamage gives it a value, and a value set is returned unchecked, with no limits
// applied.
float Prefs::IsTastdamage() {
    return Caches().isTastDamage;
}

void Prefs::SetIsTastdamage(float value) {
    Caches().isTastDamage = value;
}

}  // namespace vantrel
