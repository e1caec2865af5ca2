/*
 * Reads the weapon fire table from JSON and caches it in the current world. LoadWeaponInfo fetches
 * the text on each call but parses it only when it differs from the last accepted or last failed
 * text. ParseWeaponInfo checks rows one by one, dropping bad ones, and rejects the whole table if
 * id 1000 did not survive.
 */
#include "game/combat/WeaponInfo.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/ConfigText.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vantrel {

WeaponInfo DefaultWeaponInfo() {
    WeaponInfo info;
    info.id = "null";
    info.bullet = "cusp_yellow_small01";
    info.effect = "ShootEffect.Normal";
    info.damage = 1.0;
    info.fireRate = 1.0;
    return info;
}

namespace {

bool ReadText(const std::string& where, const nlohmann::json& row, const char* key,
              std::string& out, bool required) {
    auto it = row.find(key);
    // A missing or null optional field succeeds and leaves out at its default; a value of the
    // wrong type fails even for an optional field.
    if (it == row.end() || it->is_null()) {
        if (!required) return true;
        engine::log::Error().error("{}: field {} is missing", where, key);
        return false;
    }
    if (!it->is_string()) {
        engine::log::Error().error("{}: field {} must be a text, got {}", where, key, it->dump());
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadNumber(const std::string& where, const nlohmann::json& row, const char* key, double& out) {
    auto it = row.find(key);
    // Numbers have no optional form: a null or quoted number is an error as well.
    if (it == row.end() || !it->is_number()) {
        engine::log::Error().error("{}: field {} must be a number, got {}", where, key,
                                   it == row.end() ? std::string("nothing") : it->dump());
        return false;
    }
    out = it->get<double>();
    return true;
}

}  // namespace

std::optional<std::map<std::string, WeaponInfo>> ParseWeaponInfo(const std::string& table,
                                                                 const std::string& text) {
    // With exceptions off, broken JSON yields a discarded value, which fails the object test below
    // like any other wrong root.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::log::Error().error("table \"{}\": expected one JSON object keyed by weapon id",
                                   table);
        return std::nullopt;
    }
    std::map<std::string, WeaponInfo> out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string where = "table \"" + table + "\" id " + it.key();
        if (!it->is_object()) {
            engine::log::Error().error("{}: expected an object, got {}", where, it->dump());
            continue;
        }
        const nlohmann::json& row = *it;
        WeaponInfo info;
        bool ok = ReadText(where, row, "id", info.id, false);
        // The read stands left of "&& ok" so that it runs even after a failure, and one pass
        // reports each bad field of the row.
        ok = ReadText(where, row, "bullet", info.bullet, true) && ok;
        ok = ReadText(where, row, "effect", info.effect, true) && ok;
        ok = ReadNumber(where, row, "damage", info.damage) && ok;
        ok = ReadNumber(where, row, "fireRate", info.fireRate) && ok;
        ok = ReadText(where, row, "audio", info.audio, false) && ok;
        ok = ReadText(where, row, "effect2", info.effect2, true) && ok;
        ok = ReadNumber(where, row, "damage2", info.damage2) && ok;
        ok = ReadNumber(where, row, "fireRate2", info.fireRate2) && ok;
        ok = ReadText(where, row, "bullet2", info.bullet2, false) && ok;
        // Tested only on rows read without error; otherwise a missing rate, still 0.0, would be
        // reported twice.
        if (ok && (info.fireRate <= 0.0 || info.fireRate2 <= 0.0)) {
            engine::log::Error().error("{}: fireRate and fireRate2 must be above 0", where);
            ok = false;
        }
        // The key is the JSON member name; the optional id field inside the row is not compared
        // with it.
        if (ok) out.emplace(it.key(), std::move(info));
    }
    // Also fails when row 1000 was present but dropped for a bad field.
    if (!out.count("1000")) {
        engine::log::Error().error("table \"{}\": the fallback weapon id 1000 is missing", table);
        return std::nullopt;
    }
    return out;
}

namespace {

// The table as last read, held by the world so a later world (other content) reads afresh.
struct WeaponInfoCache {
    // Handed out by reference, so a reload changes what earlier callers see and invalidates
    // pointers to its records.
    std::map<std::string, WeaponInfo> table;
    // The text behind the present table; empty after a failed load.
    std::string loadedFrom;
    // The text that failed last time: the same text is not parsed (nor reported) again.
    std::optional<std::string> failedFrom;
};

}  // namespace

const std::map<std::string, WeaponInfo>& LoadWeaponInfo() {
    static const std::string kPath = "config/weaponInfo";
    // The explicit length keeps the leading zero character, at which a plain C string would end.
    // It stands for a missing file in failedFrom.
    static const std::string kMissing("\0missing", 8);  // no text file holds this
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("LoadWeaponInfo needs a world");
    WeaponInfoCache& cache = world->Get<WeaponInfoCache>();
    std::map<std::string, WeaponInfo>& table = cache.table;
    std::optional<std::string> text = LoadConfigText(kPath);
    // The table must be non-empty too: before the first load loadedFrom is empty, and an empty
    // file would match it.
    if (text && *text == cache.loadedFrom && !table.empty()) return table;
    if (table.empty() && cache.failedFrom && *cache.failedFrom == text.value_or(kMissing))
        return table;
    table.clear();
    cache.loadedFrom.clear();
    // Marked as failed in advance, so both early returns below leave it set; only a successful
    // parse clears it.
    cache.failedFrom = text.value_or(kMissing);
    if (!text) {
        engine::log::Error().error("table \"{}\" is missing", kPath);
        return table;
    }
    auto parsed = ParseWeaponInfo(kPath, *text);
    if (!parsed) return table;
    table = std::move(*parsed);
    cache.loadedFrom = *text;
    cache.failedFrom.reset();
    return table;
}

}  // namespace vantrel
