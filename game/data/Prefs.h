#pragma once
// Named accessors over the engine's key-value store for everything the player keeps between
// runs. Writes go to the store at once. Some accessors keep a cache; the caches belong to the
// world whose store they were read from and are dropped when that world goes (a fresh world,
// as every test makes, starts from nothing).
#include "game/core/GoldCount.h"

#include <cstdint>
#include <string>

namespace vantrel {

class Prefs {
  public:
    Prefs() = delete;

    static GoldCount UserJB();
    static void SetUserJB(const GoldCount& gold);
    static int UserZS();
    static void SetUserZS(int value);
    static int UserWeaponLevel();
    static void SetUserWeaponLevel(int value);
    static int UserLevel();
    // Below 2 is stored as 1.
    static void SetUserLevel(int value);
    static std::string Versions();
    static void SetVersions(const std::string& value);
    // Whether a version was ever stored (Versions() reads the running one until then).
    static bool HasVersions();
    static int Guide();
    static void SetGuide(int value);
    // The first read on a fresh store stamps the current time.
    static int64_t OldLoginTime();
    static void SetOldLoginTime(int64_t ticks);
    static int FreeGetZS();
    // The store always receives 1, the only value the game sets.
    static void SetFreeGetZS(int value);
    static int FreeGetZSADSNum();
    static void SetFreeGetZSADSNum(int value);
    static int64_t CheckInOldLoginTime();
    static void SetCheckInOldLoginTime(int64_t ticks);
    static int CheckInCount();
    static void SetCheckInCount(int value);

    // "" when the weapon level has no price yet.
    static std::string GetWeaponGold(int id);
    static void SetWeaponGold(int id, const GoldCount& goldCount, bool isUp);
    static int GetWeaponGoldCount(int id);
    // Adds one to the purchase count.
    static void SetWeaponGoldCount(int id);
    static int GetBoxWeaponLevel(int id);
    static void SetBoxWeaponLevel(int id, int lv);
    static int GetBoxHaveMan(int id);
    // Unlocks for good: there is no way to store 0.
    static void SetBoxHaveMan(int id);

    // Switches of the balancing scene, held for the run only (never stored) and off otherwise.
    static bool IsTastMonster();
    static void SetIsTastMonster(bool value);
    static float IsTastfireRate();
    static void SetIsTastfireRate(float value);
    static float IsTastdamage();
    static void SetIsTastdamage(float value);
};

}  // namespace vantrel
