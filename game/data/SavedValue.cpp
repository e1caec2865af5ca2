/*
 * Looks up one key in the store handed in and checks the result before a component sees it. An
 * absent value gives the fallback silently; one of the wrong type or outside its bounds goes
 * through ReportBad and gives the fallback as well. The store itself is never changed here, so a
 * bad value stays in it. The set of keys already reported lives in the current world, so a report
 * needs a current world even though the store is a parameter.
 */
#include "game/data/SavedValue.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/data/WorldCache.h"

#include <charconv>
#include <set>
#include <sstream>
#include <variant>

namespace vantrel::saved {
namespace {

// Keys already reported as malformed in this world.
struct Reported {
    std::set<std::string> keys;
};
WorldCache<Reported> g_reported("saved values");

// Expects an int, a float or a string in the value; the last branch takes the string without
// testing for it.
std::string Shown(const engine::KeyValueStore::Value& value) {
    std::ostringstream text;
    if (const int* i = std::get_if<int>(&value)) {
        text << "the int " << *i;
    } else if (const float* f = std::get_if<float>(&value)) {
        text << "the float " << *f;
    } else {
        std::string s = std::get<std::string>(value);
        // A saved text can be anything, of any length; a few characters identify it.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        text << "the text '" << s << "'";
    }
    return text.str();
}

}  // namespace

void ReportBad(const std::string& key, const std::string& found, const std::string& why,
               const std::string& instead) {
    // insert() says false for a key already in the set. The key alone counts, so a second bad
    // value under it stays silent even if it differs.
    if (!g_reported.Get().keys.insert(key).second) return;
    engine::log::Error().error("saved value '{}' holds {}, {}; using {} instead", key, found, why,
                               instead);
}

int Int(engine::KeyValueStore& store, const std::string& key, int fallback, int lo, int hi) {
    const auto value = store.Find(key);
    if (!value) return fallback;
    if (const int* i = std::get_if<int>(&*value)) {
        // Both bounds are allowed values. The fallback is not checked against them.
        if (*i >= lo && *i <= hi) return *i;
        ReportBad(key, Shown(*value), "outside " + std::to_string(lo) + " to " + std::to_string(hi),
                  std::to_string(fallback));
        return fallback;
    }
    ReportBad(key, Shown(*value), "not an int", std::to_string(fallback));
    return fallback;
}

float Float(engine::KeyValueStore& store, const std::string& key, float fallback) {
    const auto value = store.Find(key);
    if (!value) return fallback;
    // Nothing is converted: an int 1 stored under a float key is reported and reads as the
    // fallback.
    if (const float* f = std::get_if<float>(&*value)) return *f;  // stores keep finite ones only
    ReportBad(key, Shown(*value), "not a float", std::to_string(fallback));
    return fallback;
}

std::string Text(engine::KeyValueStore& store, const std::string& key,
                 const std::string& fallback) {
    const auto value = store.Find(key);
    if (!value) return fallback;
    if (const std::string* s = std::get_if<std::string>(&*value)) return *s;
    ReportBad(key, Shown(*value), "not a text", "'" + fallback + "'");
    return fallback;
}

int64_t Ticks(engine::KeyValueStore& store, const std::string& key, int64_t fallback) {
    const auto value = store.Find(key);
    if (!value) return fallback;
    const std::string* text = std::get_if<std::string>(&*value);
    if (!text) {
        ReportBad(key, Shown(*value), "not a time stamp text", std::to_string(fallback));
        return fallback;
    }
    int64_t ticks = 0;
    const char* end = text->data() + text->size();
    // from_chars throws nothing and skips no blanks. "12a" stops early, so ptr is not end; a
    // number too big for 64 bits sets ec.
    auto [ptr, ec] = std::from_chars(text->data(), end, ticks);
    if (ec != std::errc() || ptr != end || text->empty()) {
        ReportBad(key, Shown(*value), "not a 64-bit whole number", std::to_string(fallback));
        return fallback;
    }
    if (ticks < 0 || ticks > kMaxTicks) {
        ReportBad(key, Shown(*value), "not a date between the years 1 and 9999",
                  std::to_string(fallback));
        return fallback;
    }
    return ticks;
}

}  // namespace vantrel::saved
