/*
 * Reads the window and volume settings field by field over the built-in defaults, so one bad value
 * costs just that field, and writes them back by merging into the existing document. The same
 * limits hold for width and height, and they are checked on loading, not on saving.
 */
#include "desktop/Settings.h"

#include "engine/core/DataDir.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine::desktop {
namespace {

using nlohmann::json;

constexpr int kMinWindow = 100, kMaxWindow = 16384;

void Bad(const std::filesystem::path& file, const std::string& field, const std::string& why) {
    log::Error().error("{}: field '{}' {}; using the default", file.string(), field, why);
}

// A missing key leaves the default without a message; a bad one leaves it and is logged. 100
// passes, while 99, 2.5 and "800" do not.
void ReadInt(const json& obj, const char* key, const std::string& field,
             const std::filesystem::path& file, int& out) {
    // Indexing a const json object with a missing key is undefined, so this check has to come
    // first.
    if (!obj.contains(key)) return;
    const json& v = obj[key];
    // The type is tested before the value is fetched, because get throws on a string or an object.
    if (!v.is_number_integer() || v.get<long long>() < kMinWindow ||
        v.get<long long>() > kMaxWindow) {
        Bad(file, field,
            "must be a whole number from " + std::to_string(kMinWindow) + " to " +
                std::to_string(kMaxWindow) + ", not " + v.dump());
        return;
    }
    out = v.get<int>();
}

}  // namespace

std::filesystem::path DefaultSettingsPath(const std::filesystem::path& configDir) {
    return configDir / "settings.json";
}
std::filesystem::path DefaultSettingsPath(const World& world) {
    return DefaultSettingsPath(world.configDir());
}

DesktopSettings LoadSettings(const std::filesystem::path& file) {
    DesktopSettings s;
    const auto read = ReadJsonObject(file);
    // No readable object means plain defaults.
    if (!read) return s;
    const json& doc = *read;
    if (doc.contains("window")) {
        const json& w = doc["window"];
        if (!w.is_object()) {
            Bad(file, "window", "must be an object");
        } else {
            ReadInt(w, "width", "window.width", file, s.windowWidth);
            ReadInt(w, "height", "window.height", file, s.windowHeight);
            if (w.contains("fullscreen")) {
                if (w["fullscreen"].is_boolean())
                    s.fullscreen = w["fullscreen"].get<bool>();
                else
                    Bad(file, "window.fullscreen", "must be true or false");
            }
        }
    }
    if (doc.contains("volume")) {
        const json& v = doc["volume"];
        // Whole numbers count too, so 0 and 1 are accepted as well as 0.5.
        if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0)
            s.volume = v.get<float>();
        else
            Bad(file, "volume", "must be a number from 0 to 1, not " + v.dump());
    }
    return s;
}

bool SaveSettings(const std::filesystem::path& file, const DesktopSettings& s) {
    return UpdateJsonObject(file, [&s](json& doc) {
        // Indexing adds a null when the key is missing; that, or a value such as 5, is replaced by
        // an object, since the string keys below would throw on a number. An existing object is
        // kept with its other keys.
        if (!doc["window"].is_object()) doc["window"] = json::object();
        doc["window"]["width"] = s.windowWidth;
        doc["window"]["height"] = s.windowHeight;
        doc["window"]["fullscreen"] = s.fullscreen;
        doc["volume"] = s.volume;
    });
}

}  // namespace engine::desktop
