#include "game/services/PrefsAds.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <memory>
#include <stdexcept>

namespace vantrel {

namespace {

// "-1" and -1 mark a value not read yet.
struct Cache {
    std::string userID = "-1";
    std::string userName = "-1";
    int loseAdLevel = -1;
    int winAdLevel = -1;
};

// Parked among the world's resources so a new world (another store) starts afresh.
std::weak_ptr<Cache> g_owned;
Cache* g_cache = nullptr;

engine::World& CurrentWorld() {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("PrefsAds needs a current world (its store)");
    return *world;
}

engine::KeyValueStore& Store() {
    return CurrentWorld().store();
}

Cache& Caches() {
    if (g_owned.expired()) {
        auto cache = std::make_shared<Cache>();
        CurrentWorld().resources().Register<Cache>("vantrel/prefs-ads-cache", cache);
        g_owned = cache;
        g_cache = cache.get();
    }
    return *g_cache;
}

std::string CachedString(std::string& cache, const char* key) {
    if (cache == "-1") cache = Store().GetString(key, "");
    return cache;
}

int CachedInt(int& cache, const char* key, int defaultValue) {
    if (cache == -1) cache = Store().GetInt(key, defaultValue);
    return cache;
}

}  // namespace

std::string PrefsAds::UserID() {
    return CachedString(Caches().userID, "UserID");
}

void PrefsAds::SetUserID(const std::string& value) {
    Store().SetString("UserID", value);
    Caches().userID = value;
}

std::string PrefsAds::UserName() {
    return CachedString(Caches().userName, "UserName");
}

void PrefsAds::SetUserName(const std::string& value) {
    Store().SetString("UserName", value);
    Caches().userName = value;
}

int PrefsAds::LoseAdLevel() {
    return CachedInt(Caches().loseAdLevel, "LoseAdLevel", 5);
}

void PrefsAds::SetLoseAdLevel(int value) {
    Store().SetInt("LoseAdLevel", value);
    Caches().loseAdLevel = value;
}

int PrefsAds::WinAdLevel() {
    return CachedInt(Caches().winAdLevel, "WinAdLevel", 4);
}

void PrefsAds::SetWinAdLevel(int value) {
    Store().SetInt("WinAdLevel", value);
    Caches().winAdLevel = value;
}

}  // namespace vantrel
