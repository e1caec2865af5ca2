/*
 * Fetches config text and picks single tuning numbers out of it. Nothing is kept between calls:
 * each CombatTuning call loads and parses the whole text again, so code that needs a number every
 * frame does better to hold on to it.
 */
#include "game/data/ConfigText.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/data/GameAllData.h"

#include <nlohmann/json.hpp>

namespace vantrel {

std::optional<std::string> LoadConfigText(const std::string& path) {
    if (engine::World* world = engine::World::Current()) {
        engine::Resources& resources = world->resources();
        if (resources.Exists(path)) return resources.LoadText(path);
    }
    return GameAllData::ReadContentFile(path);
}

double CombatTuning(const std::string& key, double fallback) {
    static const std::string kPath = "config/CombatTuning";
    std::optional<std::string> text = LoadConfigText(kPath);
    if (!text) {
        engine::log::Error().error("\"{}\" is missing; {} = {}", kPath, key, fallback);
        return fallback;
    }
    // The last argument turns exceptions off: bad JSON gives a discarded value, which is not an
    // object and so ends in the fallback.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_number()) {
        engine::log::Error().error("\"{}\": field {} is missing or not a number; using {}", kPath,
                                   key, fallback);
        return fallback;
    }
    return doc[key].get<double>();
}

}  // namespace vantrel
