/*
 * Reads the service settings from a JSON file and keeps one copy per world. LoadServiceSettings
 * starts from a default-filled struct and overwrites only the fields whose values pass their
 * checks, so one bad key does not cost the others. ServiceConfig::Of loads on first use and later
 * hands out the same object, so an edit to the file does not reach a world that has already loaded
 * it.
 */
#include "engine/analytics/ServiceSettings.h"

#include "engine/core/DataDir.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <utility>

namespace engine {

ServiceSettings LoadServiceSettings(const std::filesystem::path& file) {
    ServiceSettings settings;
    std::error_code ec;
    // With the error code this overload does not throw; a failed lookup reads as a missing file.
    if (!std::filesystem::exists(file, ec)) return settings;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        log::Error().error("settings {}: cannot be read; service defaults used", file.string());
        return settings;
    }
    nlohmann::json doc;
    std::string why;
    if (!ParseJson(text.str(), doc, why) || !doc.is_object()) {
        log::Error().error("settings {}: not a JSON object{}; service defaults used", file.string(),
                           why.empty() ? "" : " (" + why + ")");
        return settings;
    }
    // Pairs each key with the field it fills; the pointers lead into the local settings, so the
    // table must not outlive this call.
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
    if (const auto it = doc.find("maxAnswerBytes"); it != doc.end()) {
        // The kind is tested first because get throws on text. Negative numbers and fractions are
        // not unsigned: -5 and 1.5 keep the default, as does 0, while 1073741824 (1 << 30) is
        // still accepted.
        if (it->is_number_unsigned() && it->get<uint64_t>() >= 1 &&
            it->get<uint64_t>() <= kMaxAnswerBytesLimit) {
            settings.maxAnswerBytes = static_cast<std::size_t>(it->get<uint64_t>());
        } else {
            log::Error().error(
                "settings {}: \"maxAnswerBytes\" must be a whole number from 1 to {}, is {}; "
                "default {} used",
                file.string(), kMaxAnswerBytesLimit, log::Cut(it->dump()), settings.maxAnswerBytes);
        }
    }
    return settings;
}

ServiceSettings& ServiceConfig::Of(World& world) {
    if (auto* config = world.GetSystem<ServiceConfig>()) return config->settings;
    return world.AddSystem<ServiceConfig>(LoadServiceSettings(world.configDir() / "services.json"))
        .settings;
}

}  // namespace engine
