#include "engine/analytics/ServiceSettings.h"

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <utility>

namespace engine {

ServiceSettings LoadServiceSettings(const std::filesystem::path& file) {
    ServiceSettings settings;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return settings;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        log::Error().error("settings {}: cannot be read; service defaults used", file.string());
        return settings;
    }
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::Error().error("settings {}: not a JSON object; service defaults used", file.string());
        return settings;
    }
    const std::pair<const char*, std::string*> fields[] = {
        {"reportingServer", &settings.reportingServer},
        {"analyticsCollector", &settings.analyticsCollector},
        {"attributionServer", &settings.attributionServer},
        {"attributionDevKey", &settings.attributionDevKey},
        {"attributionAppId", &settings.attributionAppId},
    };
    for (const auto& [key, target] : fields) {
        const auto it = doc.find(key);
        if (it == doc.end()) continue;
        if (it->is_string()) {
            *target = it->get<std::string>();
        } else {
            // The value itself stays out of the log: it may be a key.
            log::Error().error("settings {}: \"{}\" must be text, is {}; default used",
                               file.string(), key, it->type_name());
        }
    }
    return settings;
}

ServiceSettings& ServiceConfig::Of(World& world) {
    if (auto* config = world.GetSystem<ServiceConfig>()) return config->settings;
    return world.AddSystem<ServiceConfig>(LoadServiceSettings(ConfigDir() / "services.json"))
        .settings;
}

}  // namespace engine
