/*
 * Puts a per-world cache in front of four stored values. The getters go through CachedString or
 * CachedInt, which read the store only while the field still holds its unread mark. Cache and
 * store both come from g_cache, so they belong to the same world.
 */
#include "game/services/PrefsAds.h"

#include "game/data/SavedValue.h"
#include "game/data/WorldCache.h"

#include "engine/core/KeyValueStore.h"

#include <climits>

namespace vantrel {

namespace {

// "-1" and -1 mark a value not read yet.
struct Cache {
    std::string userID = "-1";
    std::string userName = "-1";
    int loseAdLevel = -1;
    int winAdLevel = -1;
};

WorldCache<Cache> g_cache("PrefsAds");

engine::KeyValueStore& Store() {
    return g_cache.Store();
}

Cache& Caches() {
    return g_cache.Get();
}

std::string CachedString(std::string& cache, const char* key) {
    // A saved text of "-1" equals the unread mark; it is then read from the store on each call,
    // with the same result.
    if (cache == "-1") cache = saved::Text(Store(), key, "");
    return cache;
}

// Advert levels come from the server as decimal integers; any int is a setting it may send.
int CachedInt(int& cache, const char* key, int defaultValue) {
    // The full int range is accepted, so a stored -1 is valid too and is simply read again each
    // time.
    if (cache == -1) cache = saved::Int(Store(), key, defaultValue, INT_MIN, INT_MAX);
    return cache;
}

}  // namespace

std::string PrefsAds::UserID() {
    return CachedString(Caches().userID, "UserID");
}

void PrefsAds::SetUserID(const std::string& value) {
    // Store and cache change together; otherwise a value already cached would hide the new one.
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
