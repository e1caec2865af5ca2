#include "game/data/Prefs.h"

#include "game/core/DateTimeTicks.h"
#include "game/data/WorldCache.h"

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace vantrel {

namespace {

// -1 marks a value not read yet.
struct Cache {
    float jbNumber = -1.0f;
    int jbUnit = 0;
    int userZS = -1;
    int userWeaponLevel = -1;
    int userLevel = -1;
    int64_t oldLoginTime = -1;
    int freeGetZS = -1;
    int freeGetZSADSNum = -1;
    int64_t checkInOldLoginTime = -1;
    bool isTastMonster = false;
    float isTastFireRate = 0.0f;
    float isTastDamage = 0.0f;
};

WorldCache<Cache> g_cache("Prefs", "vantrel/prefs-cache");

engine::KeyValueStore& Store() {
    return g_cache.Store();
}

Cache& Caches() {
    return g_cache.Get();
}

std::string Keyed(const char* key, int id) {
    return key + std::to_string(id);
}

int64_t ParseTicks(const char* key, const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        throw std::runtime_error(std::string("saved value '") + key +
                                 "' is not a 64-bit whole number: '" + text + "'");
    return value;
}

}  // namespace

GoldCount Prefs::UserJB() {
    Cache& c = Caches();
    if (c.jbNumber == -1.0f) {
        c.jbNumber = Store().GetFloat("UserJB", 1000.0f);
        c.jbUnit = Store().GetInt("UserJBUnit", 0);
    }
    return GoldCount(c.jbNumber, c.jbUnit);
}

void Prefs::SetUserJB(const GoldCount& gold) {
    Store().SetFloat("UserJB", gold.number);
    Store().SetInt("UserJBUnit", gold.unit);
    Cache& c = Caches();
    c.jbNumber = gold.number;
    c.jbUnit = gold.unit;
}

int Prefs::UserZS() {
    Cache& c = Caches();
    if (c.userZS == -1) c.userZS = Store().GetInt("UserZS", 0);
    return c.userZS;
}

void Prefs::SetUserZS(int value) {
    Store().SetInt("UserZS", value);
    Caches().userZS = value;
}

int Prefs::UserWeaponLevel() {
    Cache& c = Caches();
    if (c.userWeaponLevel == -1) c.userWeaponLevel = Store().GetInt("UserWeaponLevel", 1);
    return c.userWeaponLevel;
}

void Prefs::SetUserWeaponLevel(int value) {
    Store().SetInt("UserWeaponLevel", value);
    Caches().userWeaponLevel = value;
}

int Prefs::UserLevel() {
    Cache& c = Caches();
    if (c.userLevel == -1) c.userLevel = Store().GetInt("UserLevel", 1);
    return c.userLevel;
}

void Prefs::SetUserLevel(int value) {
    const int stored = value < 2 ? 1 : value;
    Store().SetInt("UserLevel", stored);
    Caches().userLevel = stored;
}

std::string Prefs::Versions() {
    return Store().GetString("Versions", engine::AppVersion());
}

void Prefs::SetVersions(const std::string& value) {
    Store().SetString("Versions", value);
}

bool Prefs::HasVersions() {
    return Store().HasKey("Versions");
}

int Prefs::Guide() {
    return Store().GetInt("guide", 0);
}

void Prefs::SetGuide(int value) {
    Store().SetInt("guide", value);
}

int64_t Prefs::OldLoginTime() {
    Cache& c = Caches();
    if (c.oldLoginTime == -1) {
        const int64_t stored = ParseTicks("OldLoginTime", Store().GetString("OldLoginTime", "0"));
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
    if (c.freeGetZS == -1) c.freeGetZS = Store().GetInt("FreeGetZS", 0);
    return c.freeGetZS;
}

void Prefs::SetFreeGetZS(int value) {
    Caches().freeGetZS = value;
    Store().SetInt("FreeGetZS", 1);
}

int Prefs::FreeGetZSADSNum() {
    Cache& c = Caches();
    if (c.freeGetZSADSNum == -1) c.freeGetZSADSNum = Store().GetInt("FreeGetZSADSNum", 0);
    return c.freeGetZSADSNum;
}

void Prefs::SetFreeGetZSADSNum(int value) {
    Store().SetInt("FreeGetZSADSNum", value);
    Caches().freeGetZSADSNum = value;
}

int64_t Prefs::CheckInOldLoginTime() {
    Cache& c = Caches();
    if (c.checkInOldLoginTime == -1)
        c.checkInOldLoginTime =
            ParseTicks("CheckInOldLoginTime", Store().GetString("CheckInOldLoginTime", "0"));
    return c.checkInOldLoginTime;
}

void Prefs::SetCheckInOldLoginTime(int64_t ticks) {
    Caches().checkInOldLoginTime = ticks;
    Store().SetString("CheckInOldLoginTime", std::to_string(ticks));
}

int Prefs::CheckInCount() {
    return Store().GetInt("CheckInCount", 0);
}

void Prefs::SetCheckInCount(int value) {
    Store().SetInt("CheckInCount", value);
}

std::string Prefs::GetWeaponGold(int id) {
    return Store().GetString(Keyed("WeaponGold", id), "");
}

void Prefs::SetWeaponGold(int id, const GoldCount& goldCount, bool isUp) {
    if (isUp) SetWeaponGoldCount(id);
    Store().SetString(Keyed("WeaponGold", id), goldCount.ToNumberPrefs());
}

int Prefs::GetWeaponGoldCount(int id) {
    return Store().GetInt(Keyed("WeaponGoldCount", id), 0);
}

void Prefs::SetWeaponGoldCount(int id) {
    const std::string key = Keyed("WeaponGoldCount", id);
    Store().SetInt(key, Store().GetInt(key, 0) + 1);
}

int Prefs::GetBoxWeaponLevel(int id) {
    return Store().GetInt(Keyed("BoxWeaponLevel", id), 0);
}

void Prefs::SetBoxWeaponLevel(int id, int lv) {
    Store().SetInt(Keyed("BoxWeaponLevel", id), lv);
}

int Prefs::GetBoxHaveMan(int id) {
    return Store().GetInt(Keyed("BoxHaveMan", id), 0);
}

void Prefs::SetBoxHaveMan(int id) {
    Store().SetInt(Keyed("BoxHaveMan", id), 1);
}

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

float Prefs::IsTastdamage() {
    return Caches().isTastDamage;
}

void Prefs::SetIsTastdamage(float value) {
    Caches().isTastDamage = value;
}

}  // namespace vantrel
