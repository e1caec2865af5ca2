#pragma once
// One weapon's fire record from "config/weaponInfo": the normal state and the boosted one.
#include <map>
#include <optional>
#include <string>

namespace vantrel {

struct WeaponInfo {
    std::string id;
    std::string bullet;
    std::string effect;
    double damage = 0.0;
    double fireRate = 0.0;
    std::string audio;
    std::string effect2;
    double damage2 = 0.0;
    double fireRate2 = 0.0;
    std::string bullet2;
};

// The record a fresh shot context starts with, before its weapon is chosen.
WeaponInfo DefaultWeaponInfo();

// Parses the fire-record table (one JSON object keyed by weapon id). Each bad member is
// reported on the error log with the table, the id and the field, and left out; nullopt when
// the text is no JSON object at all or lacks the fallback id "1000".
std::optional<std::map<std::string, WeaponInfo>> ParseWeaponInfo(const std::string& table,
                                                                 const std::string& text);

// The shared table from "config/weaponInfo" of the current world's resources (or the content
// folder when the world has none); empty when unusable. Loaded once per text source and kept
// by the current world.
const std::map<std::string, WeaponInfo>& LoadWeaponInfo();

}  // namespace vantrel
